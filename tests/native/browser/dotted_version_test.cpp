/*
 * Checks CompareDottedVersions on a table of version pairs. The result is the difference of the
 * first pieces that differ, not just its sign, and each pair is also run reversed, expecting the
 * negated value. The cases cover equal strings, fewer pieces, leading zeros, empty pieces, a
 * non-numeric piece and a piece too large to hold.
 */
#include "browser/dotted_version.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct DottedCase {
  const wchar_t* a;
  const wchar_t* b;
  // The expected value of a compared with b: 13.5 against 13.1 gives 4, that is 5 minus 1, so the
  // value is the gap and not only its sign.
  long result;
};

class CompareDottedVersionsTest : public testing::TestWithParam<DottedCase> {};

TEST_P(CompareDottedVersionsTest, ComparesPieceByPiece) {
  // A piece too large to read gives the fixed 0x3FFFFFFF rather than a wrapped number, as the last
  // case shows.
  EXPECT_EQ(CompareDottedVersions(GetParam().a, GetParam().b), GetParam().result);
  // The comparison is antisymmetric.
  EXPECT_EQ(CompareDottedVersions(GetParam().b, GetParam().a), -GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareDottedVersionsTest,
    testing::Values(DottedCase{L"13.1.1001.0", L"13.1.1001.0", 0},
                    DottedCase{L"13.10.0.0", L"13.9.0.0", 1},        // 10 minus 9
                    DottedCase{L"13.0.9999.0", L"13.1.1001.0", -1},
                    DottedCase{L"13.5.2000.0", L"13.1.1001.0", 4},
                    DottedCase{L"13.1.1001", L"13.1.1001.0", -1},    // fewer pieces
                    DottedCase{L"13.01.5.0", L"13.1.0.0", 0},        // 01 and 1 differ as text only
                    DottedCase{L"13..1.1001.0", L"13.1.1001.0", 0},  // empty pieces are dropped
                    DottedCase{L"", L"", 0},
                    DottedCase{L"", L"1", -1},
                    DottedCase{L"13.x.0.0", L"13.1.0.0", -1},        // a non-number reads as 0
                    DottedCase{L"99999999999999999999", L"0", 0x3FFFFFFF}));

}  // namespace
}  // namespace orvane
