/*
 * Checks the object scanner, the JSON string decoder and, through PageCallArgs::Read, how scanned
 * members are looked up by name. ScanJsonObject is given each text with a depth limit of 8 and a
 * member vector it may fill, and only its returned flag is compared. The decoding test covers both
 * UTF-16 and UTF-8 output. The last test reads a two-element array whose second element is a JSON
 * string that holds an object.
 */
#include "base/json_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/page_call_args.h"

namespace orvane {
namespace {

struct ScanCase {
  std::string text;
  bool valid;
};

class ScanJsonObjectTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanJsonObjectTest, AcceptsJsonAndNothingElse) {
  std::vector<JsonMember> members;
  EXPECT_EQ(ScanJsonObject(GetParam().text, 8, members), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanJsonObjectTest,
    testing::Values(ScanCase{R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true},
                    ScanCase{R"( { } )", true},
                    ScanCase{R"({"a":-0.5e+3})", true},
                    ScanCase{R"({"a":"\u00e9\n\"\\\/"})", true},
                    ScanCase{"{\"a\":1 /* note */, // line\n \"b\":2}", true},
                    ScanCase{R"({"a":1,})", false}, ScanCase{R"({"a" 1})", false},
                    ScanCase{R"({a:1})", false}, ScanCase{R"({"a":01x})", false},
                    ScanCase{R"({"a":1.})", false}, ScanCase{R"({"a":"\x"})", false},
                    ScanCase{R"({"a":"\u12"})", false}, ScanCase{R"({"a":"open)", false},
                    ScanCase{R"({"a":1} x)", false}, ScanCase{"{\"a\":1} /* open", false},
                    ScanCase{R"({"a":tru})", false}, ScanCase{R"([1])", false},
                    ScanCase{R"({"a":[[[[[[[[1]]]]]]]]})", false},  // past the depth of 8
                    ScanCase{"", false},
                    // Long strings are crossed by their quotes and backslashes.
                    ScanCase{"{\"a\":\"" + std::string(70000, 'x') + "\\\"y\"}", true},
                    ScanCase{"{\"a\":\"" + std::string(70000, 'x') + "\\\"}", false},  // the quote is escaped
                    ScanCase{R"({"a":"\"\"\\\\","b":"\\"})", true},
                    ScanCase{R"({"a":"x\\\"})", false},
                    ScanCase{R"({"a":"abc\)", false},
                    ScanCase{R"({"a":"\u00e9)", false},
                    ScanCase{R"({"a":"x","b":"\)", false}));

// The lone high surrogate before x decodes as U+FFFD followed by x. The narrow form writes é as
// two UTF-8 bytes and the surrogate pair as one four-byte sequence.
TEST(JsonScanTest, DecodesEscapesAndSurrogatePairs) {
  std::u16string wide;
  DecodeJsonString(R"("a\"b\\c\/d\n\u4e2d\ud83d\ude00\ud800x")", wide);
  EXPECT_EQ(wide, u"a\"b\\c/d\n\u4e2d\U0001F600\uFFFDx");
  std::string narrow;
  DecodeJsonString(R"("{\"k\":\"\u00e9\ud83d\ude00\"}")", narrow);
  EXPECT_EQ(narrow, "{\"k\":\"\xC3\xA9\xF0\x9F\x98\x80\"}");
}

TEST(JsonScanTest, MembersWithEscapedNamesAndRepeatedNames) {
  const PageCallArgs args =
      PageCallArgs::Read(R"([0,"{\"u\\u0072l\":\"first\",\"url\":\"second\",\"n\":1,\"n\":2}"])");
  ASSERT_TRUE(args.valid());
  EXPECT_EQ(args.String("url", Trim::kNo), u"second");  // the last one counts
  EXPECT_EQ(args.Int32("n"), 2);
}

}  // namespace
}  // namespace orvane
