#include "base/registry_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Utf16Bytes(std::u16string_view text) {
  Bytes bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

// A value as the registry answers for it: its size when asked with no
// buffer, ERROR_MORE_DATA's size when the buffer is short, else the data.
// The value may change after the first query, as another writer may do.
struct RegistryValue {
  Bytes first;
  std::optional<Bytes> later;
  std::vector<std::uint32_t> offered;  // the room each query was given

  RegistryQueryStatus operator()(void* data, std::uint32_t* bytes) {
    const Bytes& value = offered.empty() || !later ? first : *later;
    offered.push_back(data ? *bytes : 0);
    const auto needed = static_cast<std::uint32_t>(value.size());
    if (!data || *bytes < needed) {
      *bytes = needed;
      return data ? RegistryQueryStatus::kMoreData : RegistryQueryStatus::kRead;
    }
    if (!value.empty()) std::memcpy(data, value.data(), value.size());
    *bytes = needed;
    return RegistryQueryStatus::kRead;
  }
};

struct TextCase {
  const char* name;
  Bytes first;
  std::optional<Bytes> later;
  RegistryTextBuffer buffer;
  std::optional<std::u16string> text;
  std::vector<std::uint32_t> offered;
};

class RegistryTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RegistryTextTest, ReadsUpToTheFirstZeroWithinWhatWasRead) {
  RegistryValue value{GetParam().first, GetParam().later, {}};
  EXPECT_EQ(ReadRegistryText(std::ref(value), GetParam().buffer), GetParam().text);
  EXPECT_EQ(value.offered, GetParam().offered);
}

Bytes WithZero(std::u16string_view text) {
  Bytes bytes = Utf16Bytes(text);
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

Bytes OddByteAfter(std::u16string_view text) {
  Bytes bytes = Utf16Bytes(text);
  bytes.push_back('x');
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTextTest,
    testing::Values(
        TextCase{"SizedFirst", WithZero(u"C:\\a"), {}, {0, false}, u"C:\\a", {0, 10}},
        TextCase{"NoZeroOfItsOwn", Utf16Bytes(u"abc"), {}, {0, false}, u"abc", {0, 6}},
        TextCase{"EndsAtAZeroInside", Utf16Bytes(std::u16string_view(u"ab\0cd", 5)), {}, {0, true}, u"ab", {0, 10}},
        TextCase{"HalfACharacterIsDropped", OddByteAfter(u"ab"), {}, {0, true}, u"ab", {0, 5}},
        TextCase{"EmptyValue", {}, {}, {0, true}, u"", {0}},
        TextCase{"FitsTheFirstBuffer", WithZero(u"abc"), {}, {520, true}, u"abc", {520}},
        TextCase{"LargerIsReadAgainAtItsSize", WithZero(u"abcdef"), {}, {4, true}, u"abcdef", {4, 14}},
        TextCase{"LargerCountsAsAbsentWithoutGrowing", WithZero(u"abcdef"), {}, {4, false}, std::nullopt, {4}},
        // Another writer between the size and the read: the value as read
        // then, or nothing when it no longer fits.
        TextCase{"ShrankAfterItsSize", WithZero(u"abcdef"), WithZero(u"ab"), {0, false}, u"ab", {0, 14}},
        TextCase{"GrewAfterItsSize", WithZero(u"ab"), WithZero(u"abcdef"), {0, true}, u"abcdef", {0, 6, 14}},
        TextCase{"GrewAfterItsSizeWithoutGrowing", WithZero(u"ab"), WithZero(u"abcdef"), {0, false}, std::nullopt, {0, 6}}),
    [](const testing::TestParamInfo<TextCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace orvane
