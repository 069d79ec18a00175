/*
 * Drives DecideCampaign through a named table of campaign settings, current times and local
 * records, and checks IsCampaignOver on its own. Each case sits at one rule's boundary second: the
 * window, inclusive at both ends; a login requirement; a minimum gap in days since the last
 * activity; and a limit on how old the shortcut may be. Timestamps that are missing, zero or in
 * the future never hold a campaign back.
 */
#include "campaign/campaign_decision.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// A fixed start, an end ten days later and a now in the middle, so the window passes unless a case
// moves now.
constexpr std::int64_t kStart = 1'700'000'000;
constexpr std::int64_t kEnd = kStart + 10 * kSecondsPerDay;
constexpr std::int64_t kNow = kStart + 5 * kSecondsPerDay;

// The defaults switch off every optional rule, so each case turns on only the rule it tests.
DsktLinkConfig Campaign(bool isLogin = false, std::uint32_t activeTime = 0, bool newLink = false) {
  DsktLinkConfig config;
  config.stime = kStart;
  config.etime = kEnd;
  config.is_login = isLogin;
  config.active_time = activeTime;
  config.new_link = newLink;
  return config;
}

struct DecisionCase {
  const char* name;
  DsktLinkConfig config;
  std::int64_t now;
  // In the cases the records are given in order as login state, last activity time and shortcut
  // creation time; -1 in a time marks it absent.
  CampaignRecords records;
  CampaignVerdict verdict;
};

class CampaignDecisionTest : public testing::TestWithParam<DecisionCase> {};

TEST_P(CampaignDecisionTest, Decides) {
  const DecisionCase& c = GetParam();
  EXPECT_EQ(DecideCampaign(c.config, c.now, c.records), c.verdict);
}

using V = CampaignVerdict;
constexpr std::int64_t kDay = kSecondsPerDay;

// With active_time 3, activity exactly three days before now already passes while one second less
// holds back; with new_link, a shortcut made exactly three days ago still counts as new but one
// second older does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignDecisionTest,
    testing::Values(
        DecisionCase{"inside_the_window", Campaign(), kNow, {}, V::kRestyle},
        DecisionCase{"first_second", Campaign(), kStart, {}, V::kRestyle},
        DecisionCase{"one_second_early", Campaign(), kStart - 1, {}, V::kNotYetStarted},
        DecisionCase{"last_second", Campaign(), kEnd, {}, V::kRestyle},
        DecisionCase{"one_second_late", Campaign(), kEnd + 1, {}, V::kEnded},
        DecisionCase{"login_needed_and_absent", Campaign(true), kNow, {false}, V::kNeedsLogin},
        DecisionCase{"login_needed_and_present", Campaign(true), kNow, {true}, V::kRestyle},
        DecisionCase{"active_two_days_ago", Campaign(false, 3), kNow, {false, kNow - 2 * kDay}, V::kUsedTooRecently},
        DecisionCase{"active_just_under_three_days_ago", Campaign(false, 3), kNow, {false, kNow - 3 * kDay + 1},
                     V::kUsedTooRecently},
        DecisionCase{"active_three_days_ago", Campaign(false, 3), kNow, {false, kNow - 3 * kDay}, V::kRestyle},
        DecisionCase{"active_four_days_ago", Campaign(false, 3), kNow, {false, kNow - 4 * kDay}, V::kRestyle},
        DecisionCase{"never_active", Campaign(false, 3), kNow, {false, -1}, V::kRestyle},
        DecisionCase{"activity_recorded_as_zero", Campaign(false, 3), kNow, {false, 0}, V::kRestyle},
        // A clock set back a day or more: the negative count never holds back.
        DecisionCase{"activity_in_the_future", Campaign(false, 3), kNow, {false, kNow + 2 * kDay}, V::kRestyle},
        DecisionCase{"no_activity_rule", Campaign(false, 0), kNow, {false, kNow}, V::kRestyle},
        DecisionCase{"new_link_made_four_days_ago", Campaign(false, 0, true), kNow, {false, -1, kNow - 4 * kDay},
                     V::kShortcutNotNew},
        DecisionCase{"new_link_made_three_days_ago", Campaign(false, 0, true), kNow, {false, -1, kNow - 3 * kDay},
                     V::kRestyle},
        DecisionCase{"new_link_three_days_and_a_second", Campaign(false, 0, true), kNow,
                     {false, -1, kNow - 3 * kDay - 1}, V::kShortcutNotNew},
        DecisionCase{"new_link_creation_absent", Campaign(false, 0, true), kNow, {false, -1, -1}, V::kRestyle},
        DecisionCase{"new_link_created_in_the_future", Campaign(false, 0, true), kNow, {false, -1, kNow + kDay},
                     V::kRestyle},
        DecisionCase{"old_link_without_the_rule", Campaign(), kNow, {false, -1, kNow - 40 * kDay}, V::kRestyle}),
    [](const testing::TestParamInfo<DecisionCase>& param) { return std::string(param.param.name); });

struct ExpiryCase {
  std::int64_t endTime;
  std::int64_t now;
  bool over;
};

class CampaignExpiryTest : public testing::TestWithParam<ExpiryCase> {};

TEST_P(CampaignExpiryTest, TheDefaultComesBackOnlyAfterTheEndSecond) {
  EXPECT_EQ(IsCampaignOver(GetParam().endTime, GetParam().now), GetParam().over);
}

// The end second itself is not over; an end of -1 never expires, while an end of 0 is already over
// at kNow.
INSTANTIATE_TEST_SUITE_P(Cases, CampaignExpiryTest,
                         testing::Values(ExpiryCase{kEnd, kEnd, false}, ExpiryCase{kEnd, kEnd + 1, true},
                                         ExpiryCase{kEnd, kEnd - 1, false}, ExpiryCase{-1, kNow, false},
                                         ExpiryCase{0, kNow, true}));

}  // namespace
}  // namespace orvane
