// The first line and the exit status follow the first finding that stops
// the program, in the order the program meets them.
#include "mall_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// One row is the findings, in the order the program meets them, and what DecideMall must answer
// for them.
struct VerdictCase {
  const char* name;
  std::vector<Finding> findings;
  bool opens;
  int exitStatus;
  // Holds the text of the first stopping finding after "would not open:", or else the first
  // warning's text after "would open, but:".
  std::string firstLine;
};

class MallVerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(MallVerdictTest, FirstStoppingFindingDecides) {
  const VerdictCase& c = GetParam();
  const MallVerdict verdict = DecideMall(c.findings);
  EXPECT_EQ(verdict.opens, c.opens);
  EXPECT_EQ(verdict.exitStatus, c.exitStatus);
  EXPECT_EQ(verdict.firstLine, c.firstLine);
}

// Findings with kNone are warnings: they let the mall open, but they still appear in the first
// line. Every other cause stops it.
const Finding kNoSuite{MallCause::kNone, "no suite"};
const Finding kPanel{MallCause::kNone, "panel unsigned"};
const Finding kOld{MallCause::kRuntimeTooOld, "runtime old"};
const Finding kMissing{MallCause::kRuntimeNotFound, "no runtime"};
const Finding kHost{MallCause::kWebHostUnreachable, "host silent"};

// In cause_after_warning, kOld comes after a warning and still decides, giving status 23. With
// only warnings, the first one is quoted and the rest are counted, as in "(and 1 more below)".
INSTANTIATE_TEST_SUITE_P(
    Cases, MallVerdictTest,
    testing::Values(
        VerdictCase{"nothing", {}, true, 0, "The mall would open."},
        VerdictCase{"one_warning", {kNoSuite}, true, 0, "The mall would open, but: no suite"},
        VerdictCase{"warnings_counted", {kPanel, kNoSuite}, true, 0,
                    "The mall would open, but: panel unsigned (and 1 more below)"},
        VerdictCase{"cause_after_warning", {kNoSuite, kOld}, false, 23, "The mall would not open: runtime old"},
        VerdictCase{"first_cause_wins", {kMissing, kHost}, false, 20, "The mall would not open: no runtime"},
        VerdictCase{"host_only", {kPanel, kHost}, false, 40, "The mall would not open: host silent"},
        VerdictCase{"windows", {{MallCause::kWindowsTooOld, "old windows"}, kMissing}, false, 10,
                    "The mall would not open: old windows"}),
    [](const testing::TestParamInfo<VerdictCase>& test) { return std::string(test.param.name); });

// Compares every pair of listed causes, so a new cause has to be added to this array to be
// covered.
TEST(MallVerdictNamesTest, EachCauseHasItsOwnNameAndStatus) {
  const MallCause causes[] = {MallCause::kNone, MallCause::kWindowsTooOld, MallCause::kRuntimeNotFound,
                              MallCause::kRuntimeIncomplete, MallCause::kRuntimeNotMakers,
                              MallCause::kRuntimeTooOld, MallCause::kWebHostUnreachable};
  for (const MallCause a : causes) {
    // A cause without a name would render as "unknown".
    EXPECT_STRNE(CauseName(a), "unknown");
    // A wrong command line must never read as a cause of the mall's.
    EXPECT_NE(static_cast<int>(a), kWrongCommandLine);
    for (const MallCause b : causes) {
      if (a != b) {
        EXPECT_STRNE(CauseName(a), CauseName(b));
      }
    }
  }
}

}  // namespace
}  // namespace orvane
