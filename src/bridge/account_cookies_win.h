// The account's page cookies, handed to the runtime's host object.
#pragma once

#include <string>

#include "bridge/kept_cookie_values.h"
#include "browser/runtime_interface_win.h"

namespace orvane {

// One cookie on the cookie domain, path "/", a year ahead: a short record,
// and for a value beyond 254 characters also a long one holding it whole.
// Nothing without a host object. The long record's value is kept in values,
// as the runtime may read it after the call.
void SetCookie(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& url, const std::wstring& name,
               const std::wstring& value, const std::wstring& domain);

// Q, T and S of the logged-in account, for the page's URL and the cookie
// domain; nothing when no one is logged in.
void SetAccountCookies(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& pageUrl);

// The same six cookies emptied, whoever is logged in.
void ClearAccountCookies(runtime::ShellHost* host, KeptCookieValues& values, const std::wstring& pageUrl);

// The deployment's cookie domain, wide.
std::wstring CookieDomain();

}  // namespace orvane
