// The desktop-link campaign's document: an outer JSON object carrying a
// sealed payload, and the payload's first object, checked member by member.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// What a campaign asks for; the defaults are what an absent member leaves.
struct DsktLinkConfig {
  std::int64_t stime = -1;
  std::int64_t etime = -1;
  std::wstring icon;
  std::wstring title;
  std::wstring to_url;
  bool is_login = false;
  std::uint32_t active_time = 0;
  bool new_link = false;
  bool is_create = false;
};

// The sealed parts of the outer document.
struct SealedCampaign {
  std::string data;  // Base64 of the encrypted payload
  std::string skey;  // the sealed key bundle
};

// The outer object: "errno", when an integer, must be 0; "data" and "skey"
// must be strings. Nothing for any other body (an HTML error page among them).
std::optional<SealedCampaign> ReadSealedCampaign(std::string_view body);

// The opened payload's bytes: a JSON array (or a string holding one) whose
// first element is an object with every required member, well typed.
std::optional<DsktLinkConfig> ReadCampaignPayload(std::string_view payload);

// Opens the payload: the Base64 text of its bytes, empty on failure.
using CampaignOpener = std::function<std::string(const SealedCampaign&)>;

// The whole document: outer object, opening, strict Base64, payload.
std::optional<DsktLinkConfig> ReadCampaignDocument(std::string_view body, const CampaignOpener& open);

// "/main/cdn_client/v1/relations/e?t=<tick>&relation_id=<id>", the id
// percent-encoded (UTF-8, every byte outside the unreserved characters) so
// that it stays one query value.
std::string CampaignRequestPath(std::uint32_t tick, std::wstring_view relationId);

}  // namespace orvane
