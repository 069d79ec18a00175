/*
 * Checks the pieces used to write account cookies: which cookies go where, the expiry text, how a
 * value fills a fixed field, and when a value needs the long record. The plan pairs three names
 * with three values and lists them once for the page URL, then once for the domain. The expiry is
 * the given Unix time plus 365 days, written as ISO 8601 UTC with milliseconds.
 */
#include "bridge/account_cookies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

TEST(AccountCookiesTest, SixCookiesPageUrlFirstThenTheDomain) {
  // The lowercase arguments q, t and s become the values; the expected names are Q, T and S in
  // that order for both targets.
  const auto plan = AccountCookiePlan(u"https://www.orvane.localhost:9443/orvane.html?t=1", u".orvane.localhost",
                                      u"q", u"t", u"s");
  ASSERT_EQ(plan.size(), 6u);
  const std::vector<std::u16string> names{u"Q", u"T", u"S", u"Q", u"T", u"S"};
  const std::vector<std::u16string> values{u"q", u"t", u"s", u"q", u"t", u"s"};
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].url, i < 3 ? u"https://www.orvane.localhost:9443/orvane.html?t=1" : u".orvane.localhost");
    EXPECT_EQ(plan[i].name, names[i]);
    EXPECT_EQ(plan[i].value, values[i]);
  }
}

struct ExpiryCase {
  std::int64_t now;
  const char* text;
};

class CookieExpiryTest : public testing::TestWithParam<ExpiryCase> {};

// Cross-checked with `date -u -d @<now + 31536000>`.
TEST_P(CookieExpiryTest, OneYearOfDaysAheadInUtc) {
  EXPECT_EQ(CookieExpiryText(GetParam().now), GetParam().text);
}

// Zero plus 31536000 seconds lands exactly on 1971-01-01, since 1970 has no leap day. The last
// case is built by subtracting those 365 days from the final second of 2099.
INSTANTIATE_TEST_SUITE_P(
    Cases, CookieExpiryTest,
    testing::Values(ExpiryCase{0, "1971-01-01T00:00:00.000Z"},
                    // 2023-03-01 plus 365 days crosses 29 Feb 2024: one day short of a calendar year.
                    ExpiryCase{1677628800, "2024-02-29T00:00:00.000Z"},
                    ExpiryCase{1797116399, "2027-12-12T22:59:59.000Z"},
                    ExpiryCase{4102444799 - 31536000, "2099-12-31T23:59:59.000Z"}));

// With an 8-byte field at most 7 bytes of text are copied, which leaves room for a terminating
// zero. Every byte after the text is zeroed, so the x fill never shows through.
TEST(CookieFieldTest, CutsToTheFieldLessOneAndZeroesTheRest) {
  char field[8];
  std::fill(std::begin(field), std::end(field), 'x');
  WriteCookieField(field, sizeof(field), "abc");
  EXPECT_EQ(std::string(field, sizeof(field)), std::string("abc\0\0\0\0\0", 8));
  WriteCookieField(field, sizeof(field), "0123456789");
  EXPECT_EQ(std::string(field, sizeof(field)), std::string("0123456\0", 8));
}

// Here the unit count decides: 255 ASCII units need the long record, even though the byte cases
// below accept 255 UTF-8 bytes in the short one.
TEST(CookieFieldTest, LongRecordOnlyBeyond254Units) {
  EXPECT_FALSE(NeedsLongCookieRecord(std::u16string(254, u'a')));
  EXPECT_TRUE(NeedsLongCookieRecord(std::u16string(255, u'a')));
  EXPECT_TRUE(NeedsLongCookieRecord(std::u16string(300, u'a')));
}

struct LongValueCase {
  const char* name;
  std::u16string value;
  bool needsLong;
};

class LongCookieValueTest : public testing::TestWithParam<LongValueCase> {};

// The short record holds 255 bytes of UTF-8: a value of few units but many
// bytes was cut there and never sent whole.
TEST_P(LongCookieValueTest, WhenItsUtf8OutgrowsTheShortField) {
  EXPECT_EQ(NeedsLongCookieRecord(GetParam().value), GetParam().needsLong);
}

std::u16string Repeated(std::u16string_view piece, std::size_t times) {
  std::u16string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Worked bytes: 85 × 3 = 255 fits, while 86 × 3 = 258 does not. Likewise 127 × 2 = 254 fits and
// 128 × 2 = 256 does not. For pairs, 63 × 4 = 252 fits and 64 × 4 = 256 does not. The mixed case
// gives 253 + 3 = 256, and 86 unpaired surrogates give 86 × 3 = 258, so both need the long record.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongCookieValueTest,
    testing::Values(LongValueCase{"ThreeByteCharactersFillingTheField", Repeated(u"\u4e2d", 85), false},
                    LongValueCase{"ThreeByteCharactersOneTooMany", Repeated(u"\u4e2d", 86), true},
                    LongValueCase{"TwoByteCharactersFillingAllButOne", Repeated(u"\u00e9", 127), false},
                    LongValueCase{"TwoByteCharactersOneByteTooMany", Repeated(u"\u00e9", 128), true},
                    LongValueCase{"PairsFillingAllButThree", Repeated(u"\U0001F600", 63), false},
                    LongValueCase{"PairsOneTooMany", Repeated(u"\U0001F600", 64), true},
                    LongValueCase{"AsciiThenOneCharacterPastTheField", Repeated(u"a", 253) + u"\u4e2d", true},
                    // An unpaired surrogate travels as U+FFFD, three bytes.
                    LongValueCase{"UnpairedSurrogates", std::u16string(86, char16_t{0xD800}), true}),
    [](const testing::TestParamInfo<LongValueCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace orvane
