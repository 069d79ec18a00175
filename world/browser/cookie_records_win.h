// The application's cookie records (kind 1 holds the value inline, kind 7 by
// reference for values too long for it) read into the engine's
// Network.setCookie parameters. Flag 1 marks a secure cookie, flag 2 an
// HTTP-only one.
#pragma once

#include <json/json.h>

#include <optional>

namespace orvane::velbrow {

// Values longer than this are refused: the engine itself keeps no cookie
// above 4096 bytes, so anything far beyond is a broken record.
inline constexpr std::uint32_t kMaxCookieValue = 64u * 1024u;

// The setCookie parameters for a record of the given kind, or nothing when
// the kind is unknown or the record is malformed (no name, a long record of
// the wrong size, a value pointer missing or a value too long).
std::optional<Json::Value> CookieFromRecord(int kind, const void* record);

// Seconds since 1970 for "YYYY-MM-DDTHH:MM:SS.mmmZ", or nothing.
std::optional<double> ExpiryOf(const char* text);

}  // namespace orvane::velbrow
