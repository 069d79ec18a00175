// The account's side of the main window: it hears of logins and logouts,
// keeps the page's account cookies and pushes the account into the page.
#pragma once

#include <windows.h>

#include <string>

#include "bridge/kept_cookie_values.h"
#include "browser/runtime_interface_win.h"
#include "suite/account_record.h"

namespace orvane {

inline constexpr UINT WM_ACCOUNT_LOGIN = kAccountLoginMessage;
inline constexpr UINT WM_ACCOUNT_LOGOUT = kAccountLogoutMessage;

class PageAccount {
 public:
  // host: the runtime's host object, which takes the cookies; null when the
  // runtime handed none over.
  explicit PageAccount(runtime::ShellHost* host) : host_(host) {}

  // The suite's account tells window of every login and logout from here on.
  void Listen(HWND window);
  // The page at pageUrl is loading: the logged-in account's cookies for it.
  void OnLoad(const std::wstring& pageUrl);
  // The window closes: the six cookies emptied, whoever is logged in.
  void OnClose(const std::wstring& pageUrl);
  // WM_ACCOUNT_LOGIN and WM_ACCOUNT_LOGOUT: the cookies, then the account
  // pushed into the page when there is a browser. False for other messages.
  bool OnMessage(UINT message, runtime::ShellBrowser* browser, const std::wstring& pageUrl);

 private:
  runtime::ShellHost* host_;
  // The long cookies' values the runtime may still read.
  KeptCookieValues cookieValues_;
};

}  // namespace orvane
