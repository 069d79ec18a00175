/*
 * Checks FindThemeVersion on a byte tail of a theme file. It returns the quoted text after the
 * last "<!--Velskin ver=\"" marker, and the marker must match in case. It gives nullopt when there
 * is no marker, the quote is never closed, or the version does not fit the capacity.
 */
#include "suite/theme_marker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

using namespace std::string_literals;

struct MarkerCase {
  std::string tail;
  std::size_t capacity;
  // nullopt means no usable version was found.
  std::optional<std::wstring> version;
};

class FindThemeVersionTest : public testing::TestWithParam<MarkerCase> {};

TEST_P(FindThemeVersionTest, TakesTheTextAfterTheLastMarker) {
  EXPECT_EQ(FindThemeVersion(GetParam().tail, GetParam().capacity), GetParam().version);
}

// With capacity 5, "1234" (4 characters) is kept but "12345" is refused, so the version must be
// shorter than the capacity. The zero-byte row uses the s suffix so that the embedded zeros stay
// in the std::string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindThemeVersionTest,
    testing::Values(
        MarkerCase{"</ui>\r\n<!--Velskin ver=\"13.0.0.1061\" -->", 512, L"13.0.0.1061"},
        MarkerCase{"<!--Velskin ver=\"1.0\"--> <!--Velskin ver=\"2.0\"-->", 512, L"2.0"},
        MarkerCase{"no marker here", 512, std::nullopt},
        MarkerCase{"<!--Velskin ver=\"13.0.0.1061", 512, std::nullopt},  // no closing quote
        MarkerCase{"<!--VELSKIN ver=\"1.0\"-->", 512, std::nullopt},     // the marker's case counts
        MarkerCase{"<!--Velskin ver=\"1234\"", 5, L"1234"},              // shorter than capacity
        MarkerCase{"<!--Velskin ver=\"12345\"", 5, std::nullopt},
        MarkerCase{"\0\0<!--Velskin ver=\"3.1\"\0"s, 512, L"3.1"},       // zero bytes around it
        MarkerCase{"<!--Velskin ver=\"\"", 512, L""}));

}  // namespace
}  // namespace orvane
