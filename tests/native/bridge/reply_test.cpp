/*
 * Checks the JSON string escaping that AppendJsonStringBody does for both narrow and UTF-16 text,
 * including long texts crossing run and block edges. Also checks the reply script FormatReply
 * builds from a callback name, a code and optional ReplyData. With no data, or no members, the
 * reply is the short {"code":N} form; otherwise a data object lists the members in the order they
 * were added, with text escaped and numbers written in full.
 */
#include "bridge/reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/json_scan.h"
#include "base/utf_convert.h"
#include "bridge/json_escape.h"

namespace orvane {
namespace {

struct EscapeCase {
  std::u16string text;
  std::u16string escaped;
};

class JsonEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapeTest, EscapesWhatCouldLeaveTheString) {
  // Starting from "<" shows that the body is appended after existing text and does not replace it.
  std::u16string out = u"<";
  AppendJsonStringBody(out, GetParam().text);
  EXPECT_EQ(out, u"<" + GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscapeTest,
    testing::Values(
        EscapeCase{u"C:\\Program Files\\VelSafe", u"C:\\\\Program Files\\\\VelSafe"},
        EscapeCase{u"say \"hi\"", u"say \\\"hi\\\""},
        EscapeCase{u"a\nb\rc\td\be\ff", u"a\\nb\\rc\\td\\be\\ff"},
        EscapeCase{std::u16string(u"\0\x1f\x7f", 3), u"\\u0000\\u001f\\u007f"},
        EscapeCase{u"line\u2028para\u2029", u"line\\u2028para\\u2029"},
        EscapeCase{u"</script><script>alert(1)</script>", u"</script><script>alert(1)</script>"},
        EscapeCase{u"\u4e2d\u6587 \U0001F600", u"\u4e2d\u6587 \U0001F600"},  // kept as they are
        EscapeCase{std::u16string(1, u'\xd800') + u"x", u"\\ud800x"},       // unpaired surrogates
        EscapeCase{u"x" + std::u16string(1, u'\xdc00'), u"x\\udc00"},
        EscapeCase{u"", u""}));

// ASCII texts (Base64, hex, names) are escaped as the same characters in
// UTF-16 would be, byte for byte.
TEST(JsonEscapeTest, AsciiTextEscapesAsItsCharacters) {
  // All 256 byte values, each followed by x, must escape through the narrow overload exactly as
  // the same value widened to one UTF-16 unit, bytes 0x80 to 0xFF included.
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    std::u16string narrow = u"<";
    AppendJsonStringBody(narrow, std::string(1, static_cast<char>(byte)) + "x");
    std::u16string wide = u"<";
    AppendJsonStringBody(wide, std::u16string(1, static_cast<char16_t>(byte)) + u"x");
    EXPECT_EQ(narrow, wide) << byte;
  }
}

// Long texts go in runs and (ASCII) in blocks: what lies at or across their
// edges escapes as it does in a short text, and reads back as it was.
TEST(JsonEscapeTest, LongTextsEscapeAlikeAtEveryEdge) {
  // The places are 0, 1, each side of 4096 and 8192, and the last index, so each special character
  // is tried at both ends of the text and around each multiple of 4096.
  constexpr std::size_t kLength = 3 * 4096 + 5;
  const std::size_t places[] = {0, 1, 4095, 4096, 8191, 8192, kLength - 1};
  const char specials[] = {'"', '\\', '\n', '\x7f', '\x01', '\xe9'};
  for (const std::size_t at : places) {
    for (const char special : specials) {
      std::string narrow(kLength, 'A');
      narrow[at] = special;
      std::u16string wide(narrow.begin(), narrow.end());
      // Masking each unit to 0xFF undoes the sign extension of a signed char, so '\xe9' becomes
      // U+00E9 rather than 0xFFE9.
      for (char16_t& unit : wide) unit &= 0xFF;
      std::u16string fromNarrow;
      AppendJsonStringBody(fromNarrow, narrow);
      std::u16string fromWide;
      AppendJsonStringBody(fromWide, wide);
      EXPECT_EQ(fromNarrow, fromWide) << at << " " << int(special);
      std::u16string back;
      // Decoding the escaped body, quoted and converted to UTF-8, must give back the original
      // units.
      DecodeJsonString(Utf16ToUtf8(u"\"" + fromWide + u"\""), back);
      EXPECT_EQ(back, wide) << at << " " << int(special);
    }
  }
  // A pair stays whole wherever a run ends; one cut off is escaped.
  const std::u16string run(5000, u'x');
  std::u16string out;
  // The pair sits after 5000 units and the lone high surrogate comes last, so only the cut-off
  // half is escaped.
  AppendJsonStringBody(out, run + u"\U0001F600" + run + std::u16string(1, u'\xd83d'));
  EXPECT_EQ(out, run + u"\U0001F600" + run + u"\\ud83d");
}

TEST(ReplyTest, ShortAndDataForms) {
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, nullptr), u"cb({\"code\":0})");
  EXPECT_EQ(FormatReply(u"cb", kReplyUnknownMethod, nullptr), u"cb({\"code\":404})");
  ReplyData empty;
  // A ReplyData with no members gives the same short form as a null pointer.
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, &empty), u"cb({\"code\":0})");
  ReplyData version;
  // One member, even with empty text, is enough to switch to the data form.
  version.Text("GetFileVersion", u"");
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, &version), u"cb({\"code\":0, \"data\":{\"GetFileVersion\":\"\"}})");
}

TEST(ReplyTest, MembersAreJoinedInOrderAndTextIsEscaped) {
  ReplyData data;
  // Each adder returns the ReplyData, so calls chain; Unsigned writes the full uint64 maximum and
  // Number writes a negative with its sign.
  data.Number("iconic", 0).Number("focus", 1).Text("path", u"C:\\a\"b").Unsigned("q", 18446744073709551615u)
      .Number("neg", -5);
  EXPECT_EQ(FormatReply(u"app.cb", kReplyOk, &data),
            u"app.cb({\"code\":0, \"data\":{\"iconic\":0, \"focus\":1, \"path\":\"C:\\\\a\\\"b\", "
            u"\"q\":18446744073709551615, \"neg\":-5}})");
}

TEST(ReplyTest, AsciiTextAndTheNumbersLimits) {
  ReplyData data;
  // AsciiText escapes quotes, backslashes and line breaks like Text does, and the int64 limits and
  // an unsigned zero are written as plain digits.
  data.AsciiText("q", "QUJD+/==").AsciiText("odd", "a\"\\\n").AsciiText("none", "")
      .Number("min", INT64_MIN).Number("max", INT64_MAX).Unsigned("zero", 0);
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, &data),
            u"cb({\"code\":0, \"data\":{\"q\":\"QUJD+/==\", \"odd\":\"a\\\"\\\\\\n\", \"none\":\"\", "
            u"\"min\":-9223372036854775808, \"max\":9223372036854775807, \"zero\":0}})");
}

TEST(ReplyTest, TightDataHasNoBlankAfterItsCommas) {
  // Separator::kComma removes only the blank after the commas inside data; the blank after the
  // code's comma stays.
  ReplyData state(ReplyData::Separator::kComma);
  state.Number("iconic", 1).Number("focus", 0);
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, &state), u"cb({\"code\":0, \"data\":{\"iconic\":1,\"focus\":0}})");
}

}  // namespace
}  // namespace orvane
