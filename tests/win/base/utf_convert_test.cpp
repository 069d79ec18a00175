// The core's UTF-8 conversions where wide characters have 16 bits, against
// the system's own (CP_UTF8), which the world's modules and older code used.
#include "base/utf_convert.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// The reference conversion made by the system. The first call measures the length and the second
// fills the buffer. A zero or failed measure gives an empty string, which is also what an empty
// input yields.
std::wstring SystemUtf8ToWide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The same two-call pattern for the other direction, used as the expected bytes for WideToUtf8.
std::string SystemWideToUtf8(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                        nullptr);
  }
  return utf8;
}

struct AgreementCase {
  const char* name;
  std::wstring wide;
};

TEST(UtfConvertAgreementTest, WideAndUtf8AsTheSystemConvertsThem) {
  const AgreementCase cases[] = {
      {"ascii", L"plain text"},
      {"two bytes", L"caf\u00e9"},
      {"three bytes", L"\u4e2d\u6587\u2028"},
      {"surrogate pair", L"a\U0001F600z"},
      {"empty", L""},
      {"embedded zero", std::wstring(L"a\0b", 3)},
      {"lone high surrogate", std::wstring(1, wchar_t{0xD800}) + L"x"},
      {"lone low surrogate at the end", L"x" + std::wstring(1, wchar_t{0xDC00})},
  };
  // For each case the system's UTF-8 is the reference. WideToUtf8 must produce the same bytes, and
  // Utf8ToWide must read those bytes back as the system does. This covers whatever the system made
  // of the lone surrogates.
  for (const AgreementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string utf8 = SystemWideToUtf8(c.wide);
    EXPECT_EQ(WideToUtf8(c.wide), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), SystemUtf8ToWide(utf8));
  }
}

// Here a wide text is the page's UTF-16: the code units pass unchanged.
TEST(UtfConvertAgreementTest, PageTextIsTheWideTextsOwnUnits) {
  // The text mixes a three-byte character, a surrogate pair, a lone low surrogate and an embedded
  // zero. None of these may be altered on the way to the page.
  const std::wstring wide = L"\u4e2d\U0001F600" + std::wstring(1, wchar_t{0xDC00}) + std::wstring(L"\0z", 2);
  const std::u16string page = ToPageText(wide);
  ASSERT_EQ(page.size(), wide.size());
  // The units are compared one by one as unsigned, so the index of any changed unit is reported.
  for (std::size_t i = 0; i < wide.size(); ++i) EXPECT_EQ(static_cast<unsigned>(page[i]), static_cast<unsigned>(wide[i])) << i;
  EXPECT_EQ(FromPageText(page), wide);
}

}  // namespace
}  // namespace orvane
