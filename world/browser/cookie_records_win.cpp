/*
 * Turns the application's cookie records into the engine's Network.setCookie parameters.
 * CookieFromRecord reads either record kind and checks its fields as it goes. GivenCookie::From
 * converts a short record at once but keeps a long one as a copy of the record, so that Read
 * fetches its value from the application's buffer only when the cookie is set. ExpiryOf turns a
 * UTC timestamp into seconds since 1970 by way of DaysFromCivil.
 */
#include "cookie_records_win.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "browser/runtime_interface_win.h"

namespace orvane::velbrow {
namespace {

// A text field: up to its first zero, never past its end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  const void* zero = std::memchr(field, 0, N);
  // A field filled to its end with no zero is taken whole, all N bytes.
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : N;
  return std::string(field, length);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, unsigned month, unsigned day) {
  // Years are counted from March so that a leap day falls at the end of its year. For example,
  // 2000-03-01 gives era 5, yearOfEra 0 and dayOfYear 0, so 5 * 146097 - 719468 = 11017. Likewise
  // 1970-01-01 becomes year 1969, shifted month 10, and comes out as 0.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned shiftedMonth = month > 2 ? month - 3 : month + 9;
  const unsigned dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<long long>(era) * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool IsWebUrl(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

Json::Value Cookie(const std::string& url, const std::string& name, const std::string& value,
                   const std::string& domain, const std::string& path, const char* expires,
                   std::uint8_t secure, std::uint8_t httpOnly) {
  Json::Value cookie(Json::objectValue);
  cookie["name"] = name;
  cookie["value"] = value;
  // The application also names the cookie domain itself as the URL; the
  // engine takes a cookie by domain and path without one.
  if (IsWebUrl(url)) cookie["url"] = url;
  if (!domain.empty()) cookie["domain"] = domain;
  // A missing path becomes the site root.
  cookie["path"] = path.empty() ? std::string("/") : path;
  if (const std::optional<double> expiry = ExpiryOf(expires)) cookie["expires"] = *expiry;
  if (secure) cookie["secure"] = true;
  if (httpOnly) cookie["httpOnly"] = true;
  return cookie;
}

}  // namespace

std::optional<double> ExpiryOf(const char* text) {
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
  char zone = 0;
  int consumed = 0;
  // %n is not counted in the return value, so 8 means every field was read. The zone must be Z and
  // nothing may follow it: 2030-01-01T00:00:00.000Z passes. An empty or date-only text gives
  // nothing, which leaves expires out of the cookie and makes it a session cookie.
  if (std::sscanf(text, "%4d-%2u-%2uT%2u:%2u:%2u.%3u%c%n", &year, &month, &day, &hour, &minute,
                  &second, &milli, &zone, &consumed) != 8 ||
      zone != 'Z' || text[consumed] != '\0') {
    return std::nullopt;
  }
  // second may be 60 to admit a leap second. Only year 1970 and later is taken, so days is never
  // negative.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return std::nullopt;
  }
  const long long days = DaysFromCivil(year, month, day);
  return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second);
}

std::optional<Json::Value> CookieFromRecord(int kind, const void* record) {
  if (!record) return std::nullopt;
  if (kind == runtime::kCookieRecord) {
    const auto& cookie = *static_cast<const runtime::CookieRecord*>(record);
    const std::string name = FieldText(cookie.name);
    if (name.empty()) return std::nullopt;
    const std::string expires = FieldText(cookie.expires);
    return Cookie(FieldText(cookie.url), name, FieldText(cookie.value), FieldText(cookie.domain),
                  FieldText(cookie.path), expires.c_str(), cookie.flag1, cookie.flag2);
  }
  if (kind == runtime::kLongCookieRecord) {
    const auto& cookie = *static_cast<const runtime::LongCookieRecord*>(record);
    // A size that differs from this build's struct means a different layout, so the record is
    // refused before any other field is read.
    if (cookie.recordSize != sizeof(runtime::LongCookieRecord)) return std::nullopt;
    // The length is checked against kMaxCookieValue before the value pointer is used. A zero
    // length needs no pointer and gives an empty value.
    if (cookie.valueLength > kMaxCookieValue || (cookie.valueLength > 0 && !cookie.value)) return std::nullopt;
    const std::string name = FieldText(cookie.name);
    if (name.empty()) return std::nullopt;
    const std::string value = cookie.valueLength ? std::string(cookie.value, cookie.valueLength) : std::string();
    const std::string expires = FieldText(cookie.expires);
    return Cookie(FieldText(cookie.url), name, value, FieldText(cookie.domain), FieldText(cookie.path),
                  expires.c_str(), cookie.flag1, cookie.flag2);
  }
  return std::nullopt;
}

std::optional<GivenCookie> GivenCookie::From(int kind, const void* record) {
  if (!record) return std::nullopt;
  GivenCookie given;
  if (kind != runtime::kLongCookieRecord) {
    given.ready_ = CookieFromRecord(kind, record);
    if (!given.ready_) return std::nullopt;
    return given;
  }
  // Only the size is checked here. The value's length and pointer are checked in Read, when the
  // value is actually read.
  const auto& cookie = *static_cast<const runtime::LongCookieRecord*>(record);
  if (cookie.recordSize != sizeof(runtime::LongCookieRecord)) return std::nullopt;
  // The record itself is the caller's for the call alone: kept as a copy,
  // with the value pointer as given.
  given.longRecord_ = std::make_shared<const runtime::LongCookieRecord>(cookie);
  return given;
}

std::optional<Json::Value> GivenCookie::Read() const {
  // A short record was converted in From. A long one goes through CookieFromRecord now, so
  // whatever the application's buffer holds at this moment is what gets set.
  if (ready_) return ready_;
  return CookieFromRecord(runtime::kLongCookieRecord, longRecord_.get());
}

}  // namespace orvane::velbrow
