#include "campaign/campaign_decision.h"

namespace orvane {

bool IsCampaignOver(std::int64_t endTime, std::int64_t now) { return endTime >= 0 && now > endTime; }

CampaignVerdict DecideCampaign(const DsktLinkConfig& config, std::int64_t now, const CampaignRecords& records) {
  if (now < config.stime) return CampaignVerdict::kNotYetStarted;
  if (now > config.etime) return CampaignVerdict::kEnded;
  if (config.is_login && !records.loggedIn) return CampaignVerdict::kNeedsLogin;
  if (records.lastActiveTime > 0) {
    // Whole days since the user last opened the window; a clock set back
    // gives a negative count, which as an unsigned number never holds back.
    const std::int64_t days = (now - records.lastActiveTime) / kSecondsPerDay;
    if (static_cast<std::uint32_t>(days) < config.active_time) return CampaignVerdict::kUsedTooRecently;
  }
  if (config.new_link && records.createTime > 0) {
    const std::int64_t age = now - records.createTime;
    if (age >= 0 && age > kNewLinkSeconds) return CampaignVerdict::kShortcutNotNew;
  }
  return CampaignVerdict::kRestyle;
}

}  // namespace orvane
