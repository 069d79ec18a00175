#include "campaign/campaign_fetch_win.h"

namespace orvane {

// The network module and the account arrive with their own work: until then
// there is no campaign to fetch and no one logged in.
std::optional<DsktLinkConfig> FetchDsktLinkConfig() { return std::nullopt; }
bool DownloadCampaignIcon(const std::wstring&, const std::wstring&) { return false; }
bool IsAccountLoggedIn() { return false; }

}  // namespace orvane
