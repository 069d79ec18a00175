// The application's cookie records (kind 1 holds the value inline, kind 7 by
// reference for values too long for it) read into the engine's
// Network.setCookie parameters. Flag 1 marks a secure cookie, flag 2 an
// HTTP-only one.
#pragma once

#include <json/json.h>

#include <memory>
#include <optional>

#include "browser/runtime_interface_win.h"

namespace orvane::velbrow {

// Values longer than this are refused: the engine itself keeps no cookie
// above 4096 bytes, so anything far beyond is a broken record.
inline constexpr std::uint32_t kMaxCookieValue = 64u * 1024u;

// The setCookie parameters for a record of the given kind, or nothing when
// the kind is unknown or the record is malformed (no name, a long record of
// the wrong size, a value pointer missing or a value too long).
std::optional<Json::Value> CookieFromRecord(int kind, const void* record);

// A record as the application handed it over. A long record's value lies
// in the application's buffer, which the application keeps beyond the call:
// it is read only when the cookie is set, later and on another thread, as a
// real engine would.
class GivenCookie {
 public:
  // Nothing when the kind is unknown or the record is malformed by what the
  // record itself holds (the value is not read yet).
  static std::optional<GivenCookie> From(int kind, const void* record);

  // The setCookie parameters, the value read now.
  std::optional<Json::Value> Read() const;

 private:
  std::optional<Json::Value> ready_;
  std::shared_ptr<const runtime::LongCookieRecord> longRecord_;
};

// Seconds since 1970 for "YYYY-MM-DDTHH:MM:SS.mmmZ", or nothing.
std::optional<double> ExpiryOf(const char* text);

}  // namespace orvane::velbrow
