// The runtime's host object, handed to the application: it makes browsers
// and takes the application's records (cookies).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser/runtime_interface_win.h"
#include "cookie_records_win.h"
#include "page_session_win.h"
#include "ui_queue_win.h"

namespace orvane::velbrow {

class ShellHostImpl final : public runtime::ShellHost {
 public:
  ShellHostImpl(UiQueue& queue, std::wstring userDataDir, std::string makerOrigin);
  ~ShellHostImpl();
  ShellHostImpl(const ShellHostImpl&) = delete;
  ShellHostImpl& operator=(const ShellHostImpl&) = delete;

  void CreateBrowser(runtime::ShellWebBrowserEvent* sink, HWND parent, const wchar_t* url, intptr_t value0,
                     intptr_t value1) override;
  void Reserved1() override;
  void PutRecord(int kind, const void* record) override;

  // Ends every browser and its engine (after the loop).
  void Shutdown();

 private:
  UiQueue& queue_;
  const std::wstring userDataDir_;
  const std::string makerOrigin_;
  std::vector<std::unique_ptr<PageSession>> sessions_;
  // Cookies given before any browser exists, for the first ones to come.
  std::vector<GivenCookie> earlyCookies_;
};

// Early cookies kept at most; the application sets a handful.
inline constexpr std::size_t kMaxEarlyCookies = 256;

}  // namespace orvane::velbrow
