#include "base/utf_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct Utf8Case {
  std::string utf8;
  std::u16string utf16;
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, DecodesAndReplacesIllFormedSequences) {
  EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    testing::Values(Utf8Case{"plain", u"plain"}, Utf8Case{"\xE4\xB8\xAD\xE6\x96\x87", u"\u4e2d\u6587"},
                    Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},
                    Utf8Case{"\xC3\xA9", u"\u00e9"},
                    Utf8Case{"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong
                    Utf8Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                    Utf8Case{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
                    Utf8Case{"a\xE4\xB8", u"a\uFFFD"},             // cut short
                    Utf8Case{"\xE4\xB8z", u"\uFFFDz"},
                    Utf8Case{"\x80x", u"\uFFFDx"},
                    Utf8Case{std::string("\0a", 2), std::u16string(u"\0a", 2)}));

TEST(Utf16ToUtf8Test, RoundTripsAndReplacesUnpairedSurrogates) {
  for (const std::u16string& text : {std::u16string(u"plain"), std::u16string(u"\u4e2d\U0001F600\u2028")}) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xd800') + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"x" + std::u16string(1, u'\xdc00')), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvane
