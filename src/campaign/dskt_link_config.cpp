/*
 * Reads the campaign document in layers. ReadSealedCampaign checks the outer object and takes its
 * "data" and "skey" strings. The caller's opener turns these into Base64 text, and after strict
 * decoding ReadCampaignPayload checks the first array element member by member. Any failed step
 * gives nothing. CampaignRequestPath builds the path that fetches the document.
 */
#include "campaign/dskt_link_config.h"

#include <limits>

#include "base/json_document.h"
#include "base/utf_convert.h"
#include "crypto/base64.h"

namespace orvane {
namespace {

// Base-10, signed, stopping at the first character that is not a digit, as
// the campaign's service writes its times ("1700000000").
std::int64_t ParseDecimalPrefix(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  // One leading sign is taken, so "+5" reads 5 and "-" alone reads 0; spaces are not skipped.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Past the range the value stays at its limit, as the C library's reader does.
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool ReadTime(const Json::Value& object, const char* name, std::int64_t& out) {
  const Json::Value& member = object[name];
  if (!member.isString()) return false;
  // A time given as a JSON number is refused. Text after the leading digits, such as "170x", is
  // ignored.
  out = ParseDecimalPrefix(member.asString());
  return true;
}

bool ReadText(const Json::Value& object, const char* name, std::wstring& out) {
  const Json::Value& member = object[name];
  if (!member.isString()) return false;
  out = Utf8ToWide(member.asString());
  return true;
}

bool ReadFlag(const Json::Value& object, const char* name, bool& out) {
  const Json::Value& member = object[name];
  if (!member.isBool()) return false;
  out = member.asBool();
  return true;
}

}  // namespace

std::optional<SealedCampaign> ReadSealedCampaign(std::string_view body) {
  const std::optional<Json::Value> root = ParseJsonDocument(body);
  if (!root || !root->isObject()) return std::nullopt;
  const Json::Value& error = (*root)["errno"];
  // Only an integer speaks of an error; "5" as a string is no error number.
  if (error.isIntegral() && !(error.isUInt64() && error.asUInt64() == 0)) return std::nullopt;
  const Json::Value& data = (*root)["data"];
  const Json::Value& skey = (*root)["skey"];
  if (!data.isString() || !skey.isString()) return std::nullopt;
  return SealedCampaign{data.asString(), skey.asString()};
}

std::optional<DsktLinkConfig> ReadCampaignPayload(std::string_view payload) {
  std::optional<Json::Value> value = ParseJsonDocument(payload);
  if (!value) return std::nullopt;
  // The array may arrive as a string holding its JSON text.
  if (value->isString()) {
    const std::string inner = value->asString();
    // Only one level is unwrapped: a string inside the string fails the array test below.
    value = ParseJsonDocument(inner);
    if (!value) return std::nullopt;
  }
  if (!value->isArray() || value->empty() || !(*value)[0u].isObject()) return std::nullopt;
  const Json::Value& campaign = (*value)[0u];

  DsktLinkConfig config;
  if (!ReadTime(campaign, "stime", config.stime) || !ReadTime(campaign, "etime", config.etime)) return std::nullopt;
  // An equal stime and etime is refused too, so an accepted campaign lasts at least one second.
  if (config.stime >= config.etime) return std::nullopt;
  if (!ReadText(campaign, "icon", config.icon) || !ReadText(campaign, "title", config.title) ||
      !ReadText(campaign, "to_url", config.to_url) || !ReadFlag(campaign, "is_login", config.is_login)) {
    return std::nullopt;
  }
  const Json::Value& activeTime = campaign["active_time"];
  // A missing active_time, or one that is not an unsigned 32-bit integer, leaves 0, which never
  // holds back in DecideCampaign.
  if (activeTime.isUInt()) config.active_time = activeTime.asUInt();
  if (!ReadFlag(campaign, "new_link", config.new_link)) return std::nullopt;
  ReadFlag(campaign, "is_create", config.is_create);  // optional: false when absent or mistyped
  return config;
}

std::optional<DsktLinkConfig> ReadCampaignDocument(std::string_view body, const CampaignOpener& open) {
  const std::optional<SealedCampaign> sealed = ReadSealedCampaign(body);
  if (!sealed) return std::nullopt;
  const std::string payloadBase64 = open(*sealed);
  const std::vector<std::uint8_t> payload = Base64DecodeStrict(payloadBase64);
  // An empty result, whether from an empty opening or from a decode that yields no bytes, ends the
  // read.
  if (payload.empty()) return std::nullopt;
  return ReadCampaignPayload(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

std::string CampaignRequestPath(std::uint32_t tick, std::wstring_view relationId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string path = "/main/cdn_client/v1/relations/e?t=" + std::to_string(tick) + "&relation_id=";
  const std::string id = WideToUtf8(relationId);
  for (const char c : id) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside the unreserved set, UTF-8 continuation bytes included, become %XX in
    // upper-case hex. A space gives %20 and "&" gives %26, so the id cannot start a new query
    // member.
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      path += c;
    } else {
      path += '%';
      path += kHex[byte >> 4];
      path += kHex[byte & 0x0F];
    }
  }
  return path;
}

}  // namespace orvane
