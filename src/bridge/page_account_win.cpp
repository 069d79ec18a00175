/*
 * Connects the suite's account to the page: Listen registers the window for login and logout
 * messages, OnLoad and OnClose set or clear the cookies, and OnMessage refreshes the cookies and
 * then pushes the account state script.
 */
#include "bridge/page_account_win.h"

#include "base/ui_thread_win.h"
#include "bridge/account_cookies_win.h"
#include "bridge/account_state_win.h"
#include "bridge/page_script_win.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {

void PageAccount::Listen(HWND window) {
  CVelVipHelper& account = CVelVipHelper::Instance();
  account.Initialise();
  account.RegisterWindow(window);
}

void PageAccount::OnLoad(const std::wstring& pageUrl) { SetAccountCookies(host_, cookieValues_, pageUrl); }

void PageAccount::OnClose(const std::wstring& pageUrl) { ClearAccountCookies(host_, cookieValues_, pageUrl); }

bool PageAccount::OnMessage(UINT message, runtime::ShellBrowser* browser, const std::wstring& pageUrl) {
  if (message != WM_ACCOUNT_LOGIN && message != WM_ACCOUNT_LOGOUT) return false;
  ORVANE_DCHECK_UI_THREAD();
  // After a logout this sends nothing, as SetAccountCookies returns when no one is logged in.
  SetAccountCookies(host_, cookieValues_, pageUrl);
  // A push before the browser exists is lost, after its cookies.
  if (!browser) return true;
  const char16_t* function = message == WM_ACCOUNT_LOGIN ? kLoginPushFunction : kLogoutPushFunction;
  RunPageScript(browser, AccountPushScript(function, CurrentAccountState()));
  return true;
}

}  // namespace orvane
