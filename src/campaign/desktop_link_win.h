// The desktop-link campaign's two entry points used at start-up.
#pragma once

namespace orvane {

// Every start, in every role: puts an expired campaign shortcut back.
void CheckLinkExpiry();

// The "/UpdateLink=" start: fetches the campaign and restyles the shortcut
// when all its conditions hold. True when the shortcut was restyled.
bool RunCampaign();

}  // namespace orvane
