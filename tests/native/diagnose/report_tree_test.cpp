// The report's two renderings: JSON that any reader parses back to the same
// values, and text where no value can start a line of its own.
#include "report_tree.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

namespace orvane {
namespace {

// Parses with JsonCpp and records a test failure, with the reader's errors and the text, when the
// text is not valid JSON. The value is still returned, so the caller's checks go on to run.
Json::Value Parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors << "\n" << text;
  return value;
}

struct TextCase {
  const char* name;
  std::string value;  // UTF-8 as the report holds it
  std::string expected;  // what a JSON reader gives back (invalid UTF-8 as U+FFFD)
};

class ReportTextValueTest : public testing::TestWithParam<TextCase> {};

// Each value is followed by a second member, so any character that would start a new line in the
// text rendering shows up as a wrong second line.
TEST_P(ReportTextValueTest, JsonCarriesItWholeAndTextKeepsItOnOneLine) {
  const TextCase& c = GetParam();
  ReportValue report = ReportValue::Object();
  report.Set("value", ReportValue::Text(c.value));
  report.Set("after", ReportValue::Text("end"));
  EXPECT_EQ(Parse(RenderJson(report))["value"].asString(), c.expected);
  const std::string text = RenderText(report);
  // Two members, two lines: whatever the value holds, "after" starts the second.
  ASSERT_EQ(text.find("value: "), 0u) << text;
  // If the value broke the line, the first newline would fall inside it, and the rest would not
  // equal "after: end\n".
  const std::size_t newline = text.find('\n');
  EXPECT_EQ(text.substr(newline + 1), "after: end\n") << text;
}

// The JSON value comes back equal to the input except for invalid UTF-8: the lone 0xFF byte
// returns as the three bytes of U+FFFD. U+2028 and the Chinese text must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportTextValueTest,
    testing::Values(TextCase{"plain", "C:\\Program Files\\VelSafe", "C:\\Program Files\\VelSafe"},
                    TextCase{"quote_and_backslash", "a\"b\\c", "a\"b\\c"},
                    TextCase{"newline_forging_a_line", "x\nopens: yes", "x\nopens: yes"},
                    TextCase{"carriage_return_and_tab", "x\r\ty", "x\r\ty"},
                    TextCase{"chinese", "开启Orvane", "开启Orvane"},
                    TextCase{"line_separator", "a\xE2\x80\xA8" "b", "a\xE2\x80\xA8" "b"},
                    TextCase{"invalid_utf8", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
                    TextCase{"empty", "", ""}),
    [](const testing::TestParamInfo<TextCase>& test) { return std::string(test.param.name); });

// Set on an existing key replaces the value in place: "summary" keeps its first position, though
// it holds the second value.
TEST(ReportTreeTest, KeepsMemberOrderAndReplacesARepeatedKey) {
  ReportValue report = ReportValue::Object();
  report.Set("summary", ReportValue::Text("first"));
  report.Set("opens", ReportValue::Flag(false));
  report.Set("summary", ReportValue::Text("second"));
  EXPECT_EQ(RenderJson(report), "{\"summary\":\"second\",\"opens\":false}");
  EXPECT_EQ(RenderText(report), "summary: second\nopens: no\n");
}

// The text form indents two spaces per level and marks list items with "- ". It shows null as "-"
// and an empty list as "(none)", while JSON keeps the null and the empty array as they are.
TEST(ReportTreeTest, NestedValuesRenderAsJsonAndIndentedText) {
  ReportValue report = ReportValue::Object();
  ReportValue runtime = ReportValue::Object();
  ReportValue candidates = ReportValue::List();
  ReportValue first = ReportValue::Object();
  first.Set("record", ReportValue::Text("HKCU\\Chrome last_install_path"));
  first.Set("outcome", ReportValue::Text("taken"));
  candidates.Add(std::move(first));
  candidates.Add(ReportValue::Number(-7));
  runtime.Set("candidates", std::move(candidates));
  runtime.Set("chosen", ReportValue::Null());
  runtime.Set("empty", ReportValue::List());
  report.Set("runtime", std::move(runtime));

  const Json::Value parsed = Parse(RenderJson(report));
  EXPECT_EQ(parsed["runtime"]["candidates"][0]["outcome"].asString(), "taken");
  EXPECT_EQ(parsed["runtime"]["candidates"][1].asInt(), -7);
  EXPECT_TRUE(parsed["runtime"]["chosen"].isNull());
  EXPECT_TRUE(parsed["runtime"]["empty"].isArray());

  EXPECT_EQ(RenderText(report),
            "runtime:\n"
            "  candidates:\n"
            "    - record: HKCU\\Chrome last_install_path\n"
            "      outcome: taken\n"
            "    - -7\n"
            "  chosen: -\n"
            "  empty: (none)\n");
}

// Keys are escaped in text too, so the newline inside the key shows as \x0A. JSON keeps the key
// exactly as it is.
TEST(ReportTreeTest, ControlCharactersInKeysAreShownToo) {
  ReportValue report = ReportValue::Object();
  report.Set("a\nb", ReportValue::Text("c"));
  EXPECT_EQ(RenderText(report), "a\\x0Ab: c\n");
  EXPECT_EQ(Parse(RenderJson(report))["a\nb"].asString(), "c");
}

}  // namespace
}  // namespace orvane
