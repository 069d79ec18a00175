#include "bridge/account_cookies_win.h"

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "base/utf_convert.h"
#include "bridge/account_cookies.h"
#include "deployment.h"
#include "suite/login_mgr_helper_win.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {
namespace {

std::string Utf8(const std::wstring& text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

// The domain travels in the thread's ANSI code page, as the runtime reads it.
std::string ThreadCodePage(const std::wstring& text) {
  if (text.empty()) return {};
  const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), bytes, nullptr,
                      nullptr);
  return narrow;
}

template <std::size_t N>
void Field(char (&field)[N], const std::string& text) {
  WriteCookieField(field, N, text);
}

void SetCookies(runtime::ShellHost* host, const std::wstring& pageUrl, const LoginToken& token) {
  const std::wstring domain = CookieDomain();
  auto u16 = [](const std::wstring& text) { return std::u16string(text.begin(), text.end()); };
  for (const AccountCookie& cookie :
       AccountCookiePlan(u16(pageUrl), u16(domain), u16(token.q), u16(token.t), u16(token.s))) {
    SetCookie(host, std::wstring(cookie.url.begin(), cookie.url.end()),
              std::wstring(cookie.name.begin(), cookie.name.end()),
              std::wstring(cookie.value.begin(), cookie.value.end()), domain);
  }
}

}  // namespace

std::wstring CookieDomain() {
  std::wstring domain;
  for (const char* c = deployment::kCookieDomain; *c; ++c) domain += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return domain;
}

void SetCookie(runtime::ShellHost* host, const std::wstring& url, const std::wstring& name,
               const std::wstring& value, const std::wstring& domain) {
  if (!host) return;
  const std::string expires = CookieExpiryText(static_cast<std::int64_t>(std::time(nullptr)));
  const std::string urlText = Utf8(url);
  const std::string nameText = Utf8(name);
  const std::string valueText = Utf8(value);
  const std::string domainText = ThreadCodePage(domain);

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

  if (!NeedsLongCookieRecord(std::u16string(value.begin(), value.end()))) return;
  auto longRecord = std::make_unique<runtime::LongCookieRecord>();
  *longRecord = {};
  longRecord->recordSize = sizeof(runtime::LongCookieRecord);
  Field(longRecord->url, urlText);
  Field(longRecord->name, nameText);
  Field(longRecord->domain, domainText);
  Field(longRecord->path, "/");
  Field(longRecord->expires, expires);
  // The runtime copies the value while the call lasts.
  longRecord->valueLength = static_cast<std::uint32_t>(valueText.size());
  longRecord->value = valueText.data();
  host->PutRecord(runtime::kLongCookieRecord, longRecord.get());
}

void SetAccountCookies(runtime::ShellHost* host, const std::wstring& pageUrl) {
  if (!CVelVipHelper::Instance().IsLoggedIn()) return;
  SetCookies(host, pageUrl, GetLoginToken());
}

void ClearAccountCookies(runtime::ShellHost* host, const std::wstring& pageUrl) {
  SetCookies(host, pageUrl, LoginToken{});
}

}  // namespace orvane
