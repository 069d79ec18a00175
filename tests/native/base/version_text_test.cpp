/*
 * Checks that ParseVersionText reads up to four dot-separated fields into VersionFields, and that
 * CompareVersions orders two texts field by field. Reading stops at the first field that is not a
 * number, and any missing field is 0. Each field keeps only its low 16 bits, so comparisons run on
 * unsigned 16-bit values.
 */
#include "base/version_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct ParseCase {
  const wchar_t* text;
  VersionFields fields;
};

class ParseVersionTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseVersionTextTest, ReadsUpToFourFields) {
  EXPECT_EQ(ParseVersionText(GetParam().text), GetParam().fields);
}

// Worked numbers: 65536 keeps its low 16 bits and becomes 0, and 70000 − 65536 gives 4464. A value
// of -1 wraps to 65535, and a leading + is accepted. In 1..2 the empty field ends the reading, so
// the 2 is never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseVersionTextTest,
    testing::Values(ParseCase{L"13.0.0.1071", {13, 0, 0, 1071}},
                    ParseCase{L"13.1", {13, 1, 0, 0}},                // missing fields are 0
                    ParseCase{L"", {0, 0, 0, 0}},
                    ParseCase{L"13.x.5.6", {13, 0, 0, 0}},            // reading stops at a non-number
                    ParseCase{L"1.2.3.4.5", {1, 2, 3, 4}},
                    ParseCase{L" 7. 8.9.10", {7, 8, 9, 10}},          // blanks before a number
                    ParseCase{L"65535.65536.70000.0", {65535, 0, 4464, 0}},  // low 16 bits
                    ParseCase{L"-1.+2.3.4", {65535, 2, 3, 4}},
                    ParseCase{L"1..2", {1, 0, 0, 0}}));

struct CompareCase {
  const wchar_t* a;
  const wchar_t* b;
  int result;
};

class CompareVersionsTest : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareVersionsTest, ComparesFieldByFieldAsUnsigned16) {
  EXPECT_EQ(CompareVersions(GetParam().a, GetParam().b), GetParam().result);
}

// An empty or unreadable text compares equal to anything, even though "" parses as 0.0.0.0. The
// 40000 case shows that fields are compared unsigned, since 40000 read as a signed 16-bit value
// would be negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareVersionsTest,
    testing::Values(CompareCase{L"13.0.0.1071", L"13.0.0.1071", 0},
                    CompareCase{L"13.0.0.1070", L"13.0.0.1071", -1},   // one build older
                    CompareCase{L"13.0.1.0", L"13.0.0.1071", 1},
                    CompareCase{L"10.0.1214.9", L"10.0.1215.0", -1},
                    CompareCase{L"10.0.1215.0", L"10.0.1215", 0},
                    CompareCase{L"40000.0.0.0", L"30000.0.0.0", 1},   // no sign trouble
                    CompareCase{L"65535.0.0.0", L"1.0.0.0", 1},
                    CompareCase{L"", L"1.0.0.0", 0},                  // missing text: equal
                    CompareCase{L"1.0.0.0", L"", 0},
                    CompareCase{L"abc", L"0.0.0.0", 0}));

}  // namespace
}  // namespace orvane
