/*
 * Builds the plan for the account cookies, decides when a value needs the long record, formats an
 * expiry one year ahead, and fills fixed-size cookie fields. The expiry date comes from a day
 * count through integer calendar arithmetic, so no C library time conversion is involved.
 */
#include "bridge/account_cookies.h"

#include <cstdio>
#include <cstring>

#include "base/utf_convert.h"

namespace orvane {

std::vector<AccountCookie> AccountCookiePlan(std::u16string_view pageUrl, std::u16string_view cookieDomain,
                                             std::u16string_view q, std::u16string_view t,
                                             std::u16string_view s) {
  std::vector<AccountCookie> plan;
  // The page URL and the cookie domain each get the same three cookies, Q, T and S, in that order,
  // so the plan always has six entries.
  for (const std::u16string_view url : {pageUrl, cookieDomain}) {
    plan.push_back({std::u16string(url), u"Q", std::u16string(q)});
    plan.push_back({std::u16string(url), u"T", std::u16string(t)});
    plan.push_back({std::u16string(url), u"S", std::u16string(s)});
  }
  return plan;
}

bool NeedsLongCookieRecord(std::u16string_view value) {
  // Past U+007F a character takes two to four bytes: a value short in units
  // may still be cut in the short record.
  return value.size() > kShortCookieValueUnits || Utf16ToUtf8(value).size() > kShortCookieValueBytes;
}

namespace {

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// The proleptic Gregorian date of a day count since 1970-01-01.
CivilDate CivilFromDays(std::int64_t days) {
  // Day 0 traced through: 719468 is era 4 and day 135080 of it, which gives yearOfEra 369,
  // dayOfYear 306 and shiftedMonth 10. That yields 1970-01-01.
  days += 719468;
  // Floors the division for negative counts, so days before the era's start fall into the earlier
  // era.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::string CookieExpiryText(std::int64_t nowSeconds) {
  // A nowSeconds of 0 gives an expiry of 31536000, which is day 365 and 1971-01-01T00:00:00.000Z.
  const std::int64_t expiry = nowSeconds + 365LL * 86400LL;
  std::int64_t days = expiry / 86400;
  std::int64_t second = expiry % 86400;
  // C++ division truncates toward zero, so a negative remainder is moved into the previous day: an
  // expiry of -1 gives day -1 at 23:59:59.
  if (second < 0) {
    second += 86400;
    --days;
  }
  const CivilDate date = CivilFromDays(days);
  char text[64] = {};
  std::snprintf(text, sizeof(text), "%04lld-%02u-%02uT%02d:%02d:%02d.000Z", static_cast<long long>(date.year),
                date.month, date.day, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
  return text;
}

void WriteCookieField(char* field, std::size_t size, std::string_view text) {
  if (size == 0) return;
  std::memset(field, 0, size);
  // At most size - 1 bytes are copied, and the memset leaves the rest zero, so the field always
  // ends in a zero byte.
  const std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), length);
}

}  // namespace orvane
