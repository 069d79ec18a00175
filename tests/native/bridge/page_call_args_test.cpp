/*
 * Checks how PageCallArgs::Read accepts the page's argument text, which must be an array whose
 * element 1 is a string holding an object's JSON, and how its accessors read members of that
 * object. Strings come out as UTF-16 or as UTF-8 bytes, untrimmed or trimmed; whole numbers come
 * out only if they fit the requested integer type; the callback name comes out only if
 * IsCallableName accepts it. A member of the wrong type reads as nullopt, and so does a missing
 * one wherever that is tested.
 */
#include "bridge/page_call_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/utf_convert.h"

namespace orvane {
namespace {

// The page's argument text: element 1 is the text of the argument object.
std::string Call(const std::string& object) {
  // Escapes only quotes and backslashes, which is enough for the objects these tests pass; for
  // example {"a":1} becomes [0,"{\"a\":1}"].
  std::string escaped;
  for (char c : object) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[0,\"" + escaped + "\"]";
}

// name only labels a failing case in the output.
struct ValidityCase {
  const char* name;
  std::string text;
  bool valid;
};

class ArgumentValidityTest : public testing::TestWithParam<ValidityCase> {};

TEST_P(ArgumentValidityTest, AcceptsOnlyAnArrayWhoseSecondElementIsAnObjectsText) {
  EXPECT_EQ(PageCallArgs::Read(GetParam().text).valid(), GetParam().valid) << GetParam().name;
}

// Comments are accepted outside and inside the inner text; element 1 must be a string, not an
// object, array or number; extra elements are ignored. Nesting 30 deep passes and 40 deep fails,
// both inner and outer, so the depth limit lies between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentValidityTest,
    testing::Values(
        ValidityCase{"typical", Call(R"({"callbackName":"cb","url":"https://x/"})"), true},
        ValidityCase{"empty object", Call("{}"), true},
        ValidityCase{"more elements", "[0,\"{}\",3,4]", true},
        ValidityCase{"comments", "/* c */ [0, // d\n \"{/*e*/}\"]", true},
        ValidityCase{"one element", "[\"{}\"]", false},
        ValidityCase{"not an array", "{\"a\":\"{}\"}", false},
        ValidityCase{"not json", "[0,\"{}\"", false},
        ValidityCase{"empty", "", false},
        ValidityCase{"null", "null", false},
        ValidityCase{"inner not json", Call("{"), false},
        ValidityCase{"inner an array", Call("[1]"), false},
        ValidityCase{"inner null", Call("null"), false},
        ValidityCase{"element 1 an object", "[0,{\"callbackName\":\"cb\"}]", false},
        ValidityCase{"element 1 an array", "[0,[\"{}\"]]", false},
        ValidityCase{"element 1 a number", "[0,5]", false},
        ValidityCase{"inner nested within the limit",
                     Call("{\"a\":" + std::string(30, '[') + std::string(30, ']') + "}"), true},
        ValidityCase{"inner nested past the limit",
                     Call("{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}"), false},
        ValidityCase{"outer nested past the limit",
                     "[0,\"{}\"," + std::string(40, '[') + std::string(40, ']') + "]", false}));

TEST(PageCallArgsTest, StringsAreConvertedAndTrimmedOnRequest) {
  const PageCallArgs args = PageCallArgs::Read(
      Call(R"({"url":"  https://x/?q=\u4e2d  ","n":5,"emoji":"\ud83d\ude00"})"));
  ASSERT_TRUE(args.valid());
  EXPECT_EQ(args.String("url", Trim::kNo), u"  https://x/?q=\u4e2d  ");
  // Trim::kYes removes only the blanks at each end; the escaped CJK character inside is kept.
  EXPECT_EQ(args.String("url", Trim::kYes), u"https://x/?q=\u4e2d");
  // Two escaped surrogates decode to one character, stored as a pair of UTF-16 units.
  EXPECT_EQ(args.String("emoji", Trim::kNo), u"\U0001F600");
  // A numeric member is not a string, so String gives nullopt instead of converting it.
  EXPECT_EQ(args.String("n", Trim::kNo), std::nullopt);
  EXPECT_EQ(args.String("missing", Trim::kNo), std::nullopt);
}

struct Utf8MemberCase {
  const char* name;
  std::string json;     // the member's JSON string, quotes included
  std::string raw;      // its UTF-8 bytes as sent
  std::string trimmed;
};

class Utf8MemberTest : public testing::TestWithParam<Utf8MemberCase> {};

// The bytes a command takes (Encrypt's plaintext) come from Utf8String; they
// must be what String's characters are in UTF-8, ill-formed input included.
TEST_P(Utf8MemberTest, GivesTheBytesOfTheSameCharactersAsString) {
  const Utf8MemberCase& c = GetParam();
  // The numeric member n follows v so the same object also checks Utf8String's nullopt for a
  // non-string.
  const PageCallArgs args = PageCallArgs::Read(Call("{\"v\":" + c.json + ",\"n\":1}"));
  ASSERT_TRUE(args.valid());
  EXPECT_EQ(args.Utf8String("v", Trim::kNo), c.raw);
  EXPECT_EQ(args.Utf8String("v", Trim::kYes), c.trimmed);
  // For both trim modes, Utf8String's bytes converted to UTF-16 must equal String's result, so the
  // two accessors never disagree.
  for (const Trim trim : {Trim::kNo, Trim::kYes}) {
    EXPECT_EQ(Utf8ToUtf16(args.Utf8String("v", trim).value()), args.String("v", trim).value());
  }
  EXPECT_EQ(args.Utf8String("n", Trim::kNo), std::nullopt);
  EXPECT_EQ(args.Utf8String("missing", Trim::kNo), std::nullopt);
}

// The view the exchange commands read their Base64 through holds the same
// bytes, read in place or resolved into the storage given.
TEST_P(Utf8MemberTest, ViewsTheSameBytesAsUtf8String) {
  const Utf8MemberCase& c = GetParam();
  const PageCallArgs args = PageCallArgs::Read(Call("{\"v\":" + c.json + ",\"n\":1}"));
  ASSERT_TRUE(args.valid());
  // storage is reused across calls, so each view is compared before the next call can overwrite
  // it.
  std::string storage;
  EXPECT_EQ(args.Utf8View("v", Trim::kNo, storage), c.raw);
  EXPECT_EQ(args.Utf8View("v", Trim::kYes, storage), c.trimmed);
  EXPECT_EQ(args.Utf8View("n", Trim::kNo, storage), std::nullopt);
  EXPECT_EQ(args.Utf8View("missing", Trim::kNo, storage), std::nullopt);
}

// Trimming removes spaces, tabs, CR and LF at both ends. Raw ill-formed bytes pass through
// unchanged next to resolved escapes, an escaped lone surrogate is replaced rather than dropped,
// an escaped zero stays inside the bytes, and a string of blanks trims to empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8MemberTest,
    testing::Values(
        Utf8MemberCase{"Ascii", R"(" AbC+/= ")", " AbC+/= ", "AbC+/="},
        Utf8MemberCase{"Escapes", R"("\t\"q\"\\\/\n")", "\t\"q\"\\/\n", "\"q\"\\/"},
        Utf8MemberCase{"TwoAndThreeBytes", "\" caf\xC3\xA9 \\u4e2d \"", " caf\xC3\xA9 \xE4\xB8\xAD ",
                       "caf\xC3\xA9 \xE4\xB8\xAD"},
        Utf8MemberCase{"EscapedSurrogatePair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        Utf8MemberCase{"RawFourBytes", "\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        Utf8MemberCase{"EscapedLoneSurrogate", R"("\ud800x")", "\xEF\xBF\xBDx", "\xEF\xBF\xBDx"},
        Utf8MemberCase{"IllFormedBeforeAnEscape", "\"\xE4\xB8\\n\\u00e9\xC0\"", "\xE4\xB8\n\xC3\xA9\xC0",
                       "\xE4\xB8\n\xC3\xA9\xC0"},
        Utf8MemberCase{"EmbeddedZero", R"("a\u0000b ")", std::string("a\0b ", 4), std::string("a\0b", 3)},
        Utf8MemberCase{"BlanksOnly", "\" \\r\\n \"", " \r\n ", ""},
        Utf8MemberCase{"Empty", R"("")", "", ""}),
    [](const testing::TestParamInfo<Utf8MemberCase>& test) { return std::string(test.param.name); });

// Each optional is what the accessor of that width must return; nullopt where the value is not a
// whole number or does not fit.
struct NumberCase {
  const char* json;
  std::optional<std::int32_t> int32;
  std::optional<std::uint32_t> uint32;
  std::optional<std::uint64_t> uint64;
};

class NumberMemberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberMemberTest, ReadsWholeNumbersThatFit) {
  // Only v is present, so a wrong answer can only come from how that one value is classified.
  const PageCallArgs args = PageCallArgs::Read(Call(std::string("{\"v\":") + GetParam().json + "}"));
  ASSERT_TRUE(args.valid()) << GetParam().json;
  EXPECT_EQ(args.Int32("v"), GetParam().int32) << GetParam().json;
  EXPECT_EQ(args.UInt32("v"), GetParam().uint32) << GetParam().json;
  EXPECT_EQ(args.UInt64("v"), GetParam().uint64) << GetParam().json;
}

// 800.0 and 1e3 count as whole numbers, while 800.5 and 1e30 do not; -1 fits only Int32;
// 2147483648 fits both unsigned types; 4294967296 fits only UInt64, up to 18446744073709551615. A
// boolean, a quoted number and null are never numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMemberTest,
    testing::Values(
        NumberCase{"800", 800, 800u, 800u},
        NumberCase{"800.0", 800, 800u, 800u},
        NumberCase{"800.5", std::nullopt, std::nullopt, std::nullopt},
        NumberCase{"-1", -1, std::nullopt, std::nullopt},
        NumberCase{"2147483647", 2147483647, 2147483647u, 2147483647u},
        NumberCase{"2147483648", std::nullopt, 2147483648u, 2147483648u},
        NumberCase{"4294967296", std::nullopt, std::nullopt, 4294967296u},
        NumberCase{"18446744073709551615", std::nullopt, std::nullopt, 18446744073709551615u},
        NumberCase{"1e3", 1000, 1000u, 1000u},
        NumberCase{"1e30", std::nullopt, std::nullopt, std::nullopt},
        NumberCase{"true", std::nullopt, std::nullopt, std::nullopt},
        NumberCase{"\"5\"", std::nullopt, std::nullopt, std::nullopt},
        NumberCase{"null", std::nullopt, std::nullopt, std::nullopt}));

struct CallableCase {
  std::u16string name;
  bool callable;
};

class CallableNameTest : public testing::TestWithParam<CallableCase> {};

TEST_P(CallableNameTest, OnlyPlainNamesAreCalled) {
  EXPECT_EQ(IsCallableName(GetParam().name), GetParam().callable);
}

// Accepted: a name starting with a letter, $ or _, with dotted parts and digit-only indexes.
// Rejected: an empty name, a leading digit, calls, semicolons, comments, empty or trailing dot
// parts, non-digit or empty indexes, blanks, non-ASCII letters, and a 300-character name, so some
// length limit lies below that.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallableNameTest,
    testing::Values(CallableCase{u"cb", true}, CallableCase{u"$jsonp_12", true},
                    CallableCase{u"app.callbacks.onShow", true}, CallableCase{u"cbs[3]", true},
                    CallableCase{u"app.cbs[3][0].done", true}, CallableCase{u"", false},
                    CallableCase{u"1cb", false}, CallableCase{u"cb()", false},
                    CallableCase{u"alert(1);cb", false}, CallableCase{u"cb//", false},
                    CallableCase{u"a..b", false}, CallableCase{u"a.", false},
                    CallableCase{u"cbs[x]", false}, CallableCase{u"cbs[]", false},
                    CallableCase{u"cb ", false}, CallableCase{u"c\u00e9", false},
                    CallableCase{std::u16string(300, u'a'), false}));

// CallbackName gives the name only when the member is a string that IsCallableName accepts; [0]
// has no element 1, so there is no name to read.
TEST(PageCallArgsTest, CallbackNameMustBeAPlainName) {
  EXPECT_EQ(PageCallArgs::Read(Call(R"({"callbackName":"cb_1"})")).CallbackName(), u"cb_1");
  EXPECT_EQ(PageCallArgs::Read(Call(R"({"callbackName":""})")).CallbackName(), std::nullopt);
  EXPECT_EQ(PageCallArgs::Read(Call(R"({"callbackName":"x);alert(1)//"})")).CallbackName(),
            std::nullopt);
  EXPECT_EQ(PageCallArgs::Read(Call(R"({"callbackName":7})")).CallbackName(), std::nullopt);
  EXPECT_EQ(PageCallArgs::Read("[0]").CallbackName(), std::nullopt);
}

}  // namespace
}  // namespace orvane
