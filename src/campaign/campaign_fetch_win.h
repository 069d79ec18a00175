// What the campaign takes from the network and the suite.
#pragma once

#include <optional>
#include <string>

#include "campaign/dskt_link_config.h"

namespace orvane {

// The campaign document for the relation id of this start, fetched from the
// campaign CDN, opened and checked; nothing on any failure.
std::optional<DsktLinkConfig> FetchDsktLinkConfig();

// Downloads url to path; true when the transfer completed.
bool DownloadCampaignIcon(const std::wstring& url, const std::wstring& path);

// Whether an account of the suite is logged in now.
bool IsAccountLoggedIn();

}  // namespace orvane
