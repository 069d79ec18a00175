/*
 * Checks the converters between UTF-8, UTF-16, wide text and ASCII. Well-formed text must
 * round-trip, and ill-formed input becomes U+FFFD. ToPageText and FromPageText differ from the
 * others because they carry unpaired surrogates through unchanged. The ASCII pair reads bytes as
 * Latin-1 in one direction and writes '?' for anything past 0x7F in the other.
 */
#include "base/utf_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <initializer_list>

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

// Each byte that cannot start or continue a well-formed sequence gives its own U+FFFD, so C0 AF
// gives two and F4 90 80 80 gives four. A valid but unfinished prefix gives a single one, as E4 B8
// before z or at the end shows.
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

// Text with a surrogate pair and U+2028 must survive the trip to UTF-8 and back unchanged. A lone
// high or low surrogate, at either end, becomes EF BF BD, the UTF-8 form of U+FFFD.
TEST(Utf16ToUtf8Test, RoundTripsAndReplacesUnpairedSurrogates) {
  for (const std::u16string& text : {std::u16string(u"plain"), std::u16string(u"\u4e2d\U0001F600\u2028")}) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  }
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xd800') + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(u"x" + std::u16string(1, u'\xdc00')), "x\xEF\xBF\xBD");
}

// Wide texts are UTF-16 on Windows and UTF-32 here; L"" literals are written
// in whichever the compiler uses, so one table holds for both.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (const unsigned unit : units) text += static_cast<wchar_t>(unit);
  return text;
}

// Works like Units but builds UTF-16 text, where each value is one code unit on every platform.
std::u16string Units16(std::initializer_list<unsigned> units) {
  std::u16string text;
  for (const unsigned unit : units) text += static_cast<char16_t>(unit);
  return text;
}

// Way selects the directions a case checks: kBoth runs both conversions, kToWide only UTF-8 to
// wide, and kFromWide only wide to UTF-8.
enum class Way { kBoth, kToWide, kFromWide };

struct WideUtf8Case {
  const char* name;
  std::string utf8;
  std::wstring wide;
  Way way;
};

class WideUtf8Test : public testing::TestWithParam<WideUtf8Case> {};

TEST_P(WideUtf8Test, ConvertsWhateverTheWidthOfWideCharacters) {
  const WideUtf8Case& c = GetParam();
  if (c.way != Way::kFromWide) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
  }
  if (c.way != Way::kToWide) {
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
  }
}

// The ill-formed cases run one way only, because their U+FFFD encodes back as EF BF BD rather than
// as the original bytes. The emoji case runs both ways, since a Windows surrogate pair and a
// single UTF-32 unit both encode to the same four bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideUtf8Test,
    testing::Values(
        WideUtf8Case{"Ascii", "plain text", L"plain text", Way::kBoth},
        WideUtf8Case{"TwoBytes", "caf\xC3\xA9", L"caf\u00e9", Way::kBoth},
        WideUtf8Case{"ThreeBytes", "\xE4\xB8\xAD\xE6\x96\x87\xE2\x80\xA8", L"\u4e2d\u6587\u2028", Way::kBoth},
        WideUtf8Case{"FourBytesAsSurrogatePair", "a\xF0\x9F\x98\x80z", L"a\U0001F600z", Way::kBoth},
        WideUtf8Case{"Empty", "", L"", Way::kBoth},
        WideUtf8Case{"EmbeddedZero", std::string("a\0b", 3), std::wstring(L"a\0b", 3), Way::kBoth},
        WideUtf8Case{"Overlong", "\xC0\xAFx", L"\uFFFD\uFFFDx", Way::kToWide},
        WideUtf8Case{"EncodedSurrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", Way::kToWide},
        WideUtf8Case{"PastTheLastCharacter", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD", Way::kToWide},
        WideUtf8Case{"CutShort", "a\xF0\x9F\x98", L"a\uFFFD", Way::kToWide},
        WideUtf8Case{"StrayContinuation", "\x80x\xBF", L"\uFFFDx\uFFFD", Way::kToWide},
        WideUtf8Case{"LoneHighSurrogate", "\xEF\xBF\xBDx", Units({0xD800, 'x'}), Way::kFromWide},
        WideUtf8Case{"LoneLowSurrogateAtTheEnd", "x\xEF\xBF\xBD", Units({'x', 0xDC00}), Way::kFromWide},
        WideUtf8Case{"SurrogatesInTheWrongOrder", "\xEF\xBF\xBD\xEF\xBF\xBD", Units({0xDE00, 0xD83D}),
                     Way::kFromWide}),
    [](const testing::TestParamInfo<WideUtf8Case>& test) { return std::string(test.param.name); });

struct PageTextCase {
  const char* name;
  std::wstring wide;
  std::u16string page;
};

class PageTextTest : public testing::TestWithParam<PageTextCase> {};

// Replies and pushes reach the page through these: nothing may be lost on
// the way, not even an unpaired surrogate.
TEST_P(PageTextTest, KeepsEveryCharacterBothWays) {
  const PageTextCase& c = GetParam();
  EXPECT_EQ(ToPageText(c.wide), c.page);
  EXPECT_EQ(FromPageText(c.page), c.wide);
}

// Unlike WideToUtf8, these conversions keep lone or reversed surrogates as the same unit values
// instead of replacing them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextTest,
    testing::Values(PageTextCase{"Ascii", L"plain", u"plain"},
                    PageTextCase{"Bmp", L"caf\u00e9 \u4e2d\u2029", u"caf\u00e9 \u4e2d\u2029"},
                    PageTextCase{"SurrogatePair", L"\U0001F600\U0010FFFF", u"\U0001F600\U0010FFFF"},
                    PageTextCase{"Empty", L"", u""},
                    PageTextCase{"EmbeddedZero", std::wstring(L"a\0b", 3), std::u16string(u"a\0b", 3)},
                    PageTextCase{"LoneSurrogates", Units({0xD800, 'x', 0xDC00}), Units16({0xD800, 'x', 0xDC00})},
                    PageTextCase{"SurrogatesInTheWrongOrder", Units({0xDE00, 0xD83D}), Units16({0xDE00, 0xD83D})}),
    [](const testing::TestParamInfo<PageTextCase>& test) { return std::string(test.param.name); });

struct AsciiCase {
  const char* name;
  std::string ascii;
  std::wstring wide;
  Way way;
};

class AsciiTest : public testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiTest, TakesOneByteForOneCharacter) {
  const AsciiCase& c = GetParam();
  if (c.way != Way::kFromWide) {
    EXPECT_EQ(AsciiToWide(c.ascii), c.wide);
  }
  if (c.way != Way::kToWide) {
    EXPECT_EQ(WideToAscii(c.wide), c.ascii);
  }
}

// AsciiToWide widens each byte as it is, so 0xE9 becomes é. WideToAscii turns each character past
// 0x7F in these cases into one '?', including the CJK character and the lone surrogate.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiTest,
    testing::Values(AsciiCase{"Plain", "Base64+/=09 ~", L"Base64+/=09 ~", Way::kBoth},
                    AsciiCase{"Empty", "", L"", Way::kBoth},
                    AsciiCase{"EmbeddedZero", std::string("a\0b", 3), std::wstring(L"a\0b", 3), Way::kBoth},
                    AsciiCase{"ByteReadAsLatin1", "caf\xE9", L"caf\u00e9", Way::kToWide},
                    AsciiCase{"CharacterPastAscii", "caf? ?", L"caf\u00e9 \u4e2d", Way::kFromWide},
                    AsciiCase{"LoneSurrogate", "?x", Units({0xD800, 'x'}), Way::kFromWide}),
    [](const testing::TestParamInfo<AsciiCase>& test) { return std::string(test.param.name); });

// IsAscii looks only at bytes: a zero byte and 0x7F still pass, while any byte from 0x80 up fails,
// even inside well-formed UTF-8.
TEST(IsAsciiTest, HoldsForBytesBelow0x80Only) {
  for (const std::string& text : {std::string(), std::string("plain"), std::string("a\0\x7F", 3)}) {
    EXPECT_TRUE(IsAscii(text)) << text;
  }
  for (const std::string& text : {std::string("\x80"), std::string("caf\xC3\xA9"), std::string("ok\xFF")}) {
    EXPECT_FALSE(IsAscii(text)) << text;
  }
}

}  // namespace
}  // namespace orvane
