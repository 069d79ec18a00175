// The runtime writes a page's script into the engine's message itself; what
// it writes must be what jsoncpp writes for the script's UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "base/utf_convert.h"
#include "json_text.h"

namespace orvane::velbrow {
namespace {

// One parameter: name becomes the test's suffix, script is the wide text under test.
struct ScriptCase {
  const char* name;
  std::wstring script;
};

class JsonStringTest : public testing::TestWithParam<ScriptCase> {};

// The prefix checks that appending leaves the text before it intact. The expected text is
// jsoncpp's writing of the script converted to UTF-8, so escaping and surrogate handling must
// match both.
TEST_P(JsonStringTest, WritesWhatJsoncppWritesForTheUtf8) {
  const std::wstring& script = GetParam().script;
  std::string written = "{\"expression\":";
  AppendJsonString(written, script);
  EXPECT_EQ(written, "{\"expression\":" + WriteJson(Json::Value(WideToUtf8(script))));
}

// Counts are given explicitly for the wstrings with \0 so the constructor keeps the embedded zero.
// The cases cover escapes, control characters, surrogate pairs and lone surrogates, and a run of
// over 170000 characters. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Scripts, JsonStringTest,
    testing::Values(ScriptCase{"empty", L""},
                    ScriptCase{"plain", L"cb({\"code\":0,\"data\":{\"q\":\"QUJD+/=\"}})"},
                    ScriptCase{"quotes_and_backslashes", L"a\"b\\c\\\\\"\""},
                    ScriptCase{"named_controls", L"\b\f\n\r\t"},
                    ScriptCase{"other_controls_and_del", std::wstring(L"\x01\x1f\x7f x", 5)},
                    ScriptCase{"zero", std::wstring(L"a\0b", 3)},
                    ScriptCase{"latin_and_chinese", L"caf\u00e9 \u4e2d\u6587 \u2028\u2029"},
                    ScriptCase{"pair", L"\U0001F600 at the end \U0001F600"},
                    ScriptCase{"lone_high_at_end", L"x\xD83D"},
                    ScriptCase{"lone_high_then_text", L"\xD83Dx"},
                    ScriptCase{"lone_low", L"\xDE00y"},
                    ScriptCase{"high_high_low", L"\xD83D\xD83D\xDE00"},
                    ScriptCase{"long_run", std::wstring(100000, L'A') + L"\"" + std::wstring(70000, L'z')}),
    [](const testing::TestParamInfo<ScriptCase>& test) { return std::string(test.param.name); });

TEST(JsonStringAppendTest, KeepsWhatWasThere) {
  std::string out = "prefix";
  AppendJsonString(out, L"\u00e9");
  EXPECT_EQ(out, "prefix\"\\u00e9\"");
}

}  // namespace
}  // namespace orvane::velbrow
