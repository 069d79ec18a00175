#include "window/instance_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace orvane {
namespace {

using Starts = std::vector<std::optional<InstanceStart>>;

struct JudgeCase {
  const char* name;
  InstanceStart self;
  Starts others;
  bool giveWay;
  std::vector<std::size_t> older;
};

class JudgeInstancesTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeInstancesTest, DecidesByStartTimeThenProcessId) {
  const JudgeCase& c = GetParam();
  const InstanceVerdict verdict = JudgeInstances(c.self, c.others);
  EXPECT_EQ(verdict.giveWay, c.giveWay);
  EXPECT_EQ(verdict.older, c.older);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeInstancesTest,
    testing::Values(
        JudgeCase{"Alone", {100, 8}, {}, false, {}},
        JudgeCase{"OnlyOlderOnesAreAllClosed", {300, 8}, {InstanceStart{100, 20}, InstanceStart{200, 4}}, false, {0, 1}},
        // An older id does not make an instance older: its start does.
        JudgeCase{"StartTimeBeforeProcessId", {300, 90}, {InstanceStart{400, 2}}, true, {}},
        JudgeCase{"NewerOneAnywhereInTheList", {200, 8}, {InstanceStart{100, 4}, InstanceStart{300, 6}, InstanceStart{150, 9}}, true, {}},
        JudgeCase{"TieGoesToTheLargerId", {500, 7}, {InstanceStart{500, 6}}, false, {0}},
        JudgeCase{"TieLostToTheLargerId", {500, 7}, {InstanceStart{500, 9}}, true, {}},
        // Unknown starts are left alone, whether the rest is older or newer.
        JudgeCase{"UnknownStartIsLeftAlone", {300, 8}, {std::nullopt, InstanceStart{100, 3}, std::nullopt}, false, {1}},
        JudgeCase{"OnlyUnknownStarts", {300, 8}, {std::nullopt}, false, {}},
        // The same process (its own window slipping into the list) is neither.
        JudgeCase{"ItselfIsNeither", {300, 8}, {InstanceStart{300, 8}}, false, {}}),
    [](const testing::TestParamInfo<JudgeCase>& tested) { return std::string(tested.param.name); });

// Every instance of a burst judges the same others in its own way: exactly
// one keeps the screen, and it is the newest start; every other one either
// gives way or is among the windows the survivor closes.
TEST(JudgeInstancesBurstTest, ExactlyTheNewestStartKeepsItsWindow) {
  const std::vector<InstanceStart> burst = {{1000, 40}, {1000, 12}, {999, 77}, {1003, 5},
                                            {1003, 6},  {1001, 1},  {1003, 2}};
  const InstanceStart newest = {1003, 6};
  std::size_t keepers = 0;
  for (std::size_t me = 0; me < burst.size(); ++me) {
    Starts others;
    for (std::size_t other = 0; other < burst.size(); ++other) {
      if (other != me) others.emplace_back(burst[other]);
    }
    const InstanceVerdict verdict = JudgeInstances(burst[me], others);
    if (verdict.giveWay) continue;
    ++keepers;
    EXPECT_EQ(burst[me].startTime, newest.startTime);
    EXPECT_EQ(burst[me].processId, newest.processId);
    EXPECT_EQ(verdict.older.size(), burst.size() - 1) << "the survivor closes every other window";
  }
  EXPECT_EQ(keepers, 1u);
}

TEST(IsNewerStartTest, AnyTwoDifferentStartsAgreeOnTheNewerOne) {
  const std::vector<InstanceStart> starts = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {UINT64_MAX, 0}, {UINT64_MAX, UINT32_MAX}};
  for (const InstanceStart& a : starts) {
    EXPECT_FALSE(IsNewerStart(a, a));
    for (const InstanceStart& b : starts) {
      if (a.startTime == b.startTime && a.processId == b.processId) continue;
      EXPECT_NE(IsNewerStart(a, b), IsNewerStart(b, a))
          << a.startTime << "/" << a.processId << " against " << b.startTime << "/" << b.processId;
    }
  }
}

}  // namespace
}  // namespace orvane
