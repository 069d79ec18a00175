#include "campaign/desktop_link_win.h"

namespace orvane {

// Until the campaign is built there is never a campaign to expire or apply.
void CheckLinkExpiry() {}

bool RunCampaign() { return false; }

}  // namespace orvane
