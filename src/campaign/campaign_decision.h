// When the campaign acts, given the clock and the records it keeps: the
// decisions alone, so every boundary can be walked without a clock.
#pragma once

#include <cstdint>

#include "campaign/dskt_link_config.h"

namespace orvane {

inline constexpr std::int64_t kSecondsPerDay = 86400;
// Only shortcuts made within the last three days count as new.
inline constexpr std::int64_t kNewLinkSeconds = 3 * kSecondsPerDay;

// The restyled shortcut goes back to the default once "EndTime" has passed
// (not at its own second); a negative "EndTime" means no campaign ran.
bool IsCampaignOver(std::int64_t endTime, std::int64_t now);

enum class CampaignVerdict {
  kRestyle,
  kNotYetStarted,
  kEnded,
  kNeedsLogin,
  kUsedTooRecently,
  kShortcutNotNew,
};

// The records as read: -1 (or any value of 0 or less) when absent.
struct CampaignRecords {
  bool loggedIn = false;
  std::int64_t lastActiveTime = -1;
  std::int64_t createTime = -1;
};

CampaignVerdict DecideCampaign(const DsktLinkConfig& config, std::int64_t now, const CampaignRecords& records);

}  // namespace orvane
