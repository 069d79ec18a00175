/*
 * Makes one PageSession per CreateBrowser call and passes the application's cookie records on to
 * them. Cookies that come before any browser exists are kept in earlyCookies_ and replayed into
 * every browser made later, ahead of its Start. Cookies that come after that go to each existing
 * session at once.
 */
#include "shell_host_win.h"

#include <utility>

#include "cookie_records_win.h"

namespace orvane::velbrow {

ShellHostImpl::ShellHostImpl(UiQueue& queue, std::wstring userDataDir, std::string makerOrigin)
    : queue_(queue), userDataDir_(std::move(userDataDir)), makerOrigin_(std::move(makerOrigin)) {}

ShellHostImpl::~ShellHostImpl() { Shutdown(); }

void ShellHostImpl::CreateBrowser(runtime::ShellWebBrowserEvent* sink, HWND parent, const wchar_t* url,
                                  intptr_t value0, intptr_t value1) {
  // The two trailing values carry nothing this runtime needs.
  (void)value0, (void)value1;
  if (!sink || !url) return;
  sessions_.push_back(std::make_unique<PageSession>(queue_, sink, userDataDir_, makerOrigin_));
  // Given before Start, so the session holds them until its page is prepared.
  for (const GivenCookie& cookie : earlyCookies_) sessions_.back()->PutCookie(cookie);
  sessions_.back()->Start(parent, url);
}

void ShellHostImpl::Reserved1() {}

void ShellHostImpl::PutRecord(int kind, const void* record) {
  const std::optional<GivenCookie> cookie = GivenCookie::From(kind, record);
  if (!cookie) return;
  // Once kMaxEarlyCookies are kept, further early cookies are dropped. After the first session
  // exists, nothing more is kept for browsers made later.
  if (sessions_.empty() && earlyCookies_.size() < kMaxEarlyCookies) earlyCookies_.push_back(*cookie);
  // Cookies belong to the engine's profile, which every browser shares.
  for (const std::unique_ptr<PageSession>& session : sessions_) session->PutCookie(*cookie);
}

void ShellHostImpl::Shutdown() {
  for (const std::unique_ptr<PageSession>& session : sessions_) session->Shutdown();
}

}  // namespace orvane::velbrow
