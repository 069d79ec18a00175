/*
 * Hands the account's page cookies to the runtime's host object as fixed-layout records.
 * SetAccountCookies and ClearAccountCookies both go through SetCookies, which calls SetCookie once
 * for each cookie that AccountCookiePlan lists. SetCookie writes a zeroed short record and, for a
 * value that NeedsLongCookieRecord says does not fit, a long record whose value pointer comes from
 * KeptCookieValues.
 */
#include "bridge/account_cookies_win.h"

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "base/ansi_text_win.h"
#include "base/utf_convert.h"
#include "bridge/account_cookies.h"
#include "deployment.h"
#include "suite/login_mgr_helper_win.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {
namespace {

// If the runtime's field size changed, NeedsLongCookieRecord's limit would no longer match it, so
// the build stops instead.
static_assert(sizeof(runtime::CookieRecord::value) == kShortCookieValueBytes + 1,
              "the short record's value field decides which values need a long record");

// N comes from the array type, so a field's size cannot be passed wrong.
template <std::size_t N>
void Field(char (&field)[N], const std::string& text) {
  WriteCookieField(field, N, text);
}

void SetCookies(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& pageUrl, const LoginToken& token) {
  const std::wstring domain = CookieDomain();
  for (const AccountCookie& cookie : AccountCookiePlan(ToPageText(pageUrl), ToPageText(domain), ToPageText(token.q),
                                                      ToPageText(token.t), ToPageText(token.s))) {
    SetCookie(host, values, FromPageText(cookie.url), FromPageText(cookie.name), FromPageText(cookie.value), domain);
  }
}

}  // namespace

std::wstring CookieDomain() { return AsciiToWide(deployment::kCookieDomain); }

void SetCookie(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& url, const std::wstring& name,
               const std::wstring& value, const std::wstring& domain) {
  if (!host) return;
  const std::string expires = CookieExpiryText(static_cast<std::int64_t>(std::time(nullptr)));
  const std::string urlText = WideToUtf8(url);
  const std::string nameText = WideToUtf8(name);
  const std::string valueText = WideToUtf8(value);
  const std::string domainText = ToAnsi(domain);

  // The records are large; the zeroes between fields are part of the layout.
  auto record = std::make_unique<runtime::CookieRecord>();
  *record = {};
  Field(record->url, urlText);
  Field(record->name, nameText);
  Field(record->value, valueText);
  Field(record->domain, domainText);
  Field(record->path, "/");
  Field(record->expires, expires);
  host->PutRecord(runtime::kCookieRecord, record.get());

  // Example: a 300-unit value passes the 254-unit limit, so its short record holds only its first
  // 255 bytes and the long record carries it whole.
  if (!NeedsLongCookieRecord(ToPageText(value))) return;
  auto longRecord = std::make_unique<runtime::LongCookieRecord>();
  *longRecord = {};
  longRecord->recordSize = sizeof(runtime::LongCookieRecord);
  Field(longRecord->url, urlText);
  Field(longRecord->name, nameText);
  Field(longRecord->domain, domainText);
  Field(longRecord->path, "/");
  Field(longRecord->expires, expires);
  // The runtime may read the value after the call: the buffer is ours to keep.
  longRecord->valueLength = static_cast<std::uint32_t>(valueText.size());
  // valueLength above is the UTF-8 byte count, not the UTF-16 length; the pointer stays valid
  // until values drops it past its bounds.
  longRecord->value = values.Keep(valueText);
  host->PutRecord(runtime::kLongCookieRecord, longRecord.get());
}

void SetAccountCookies(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& pageUrl) {
  if (!CVelVipHelper::Instance().IsLoggedIn()) return;
  SetCookies(host, values, pageUrl, GetLoginToken());
}

void ClearAccountCookies(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& pageUrl) {
  // An empty token gives empty Q, T and S for both URLs, which clears them.
  SetCookies(host, values, pageUrl, LoginToken{});
}

}  // namespace orvane
