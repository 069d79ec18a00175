// The program's main window: it holds the browser view, receives the
// runtime's events and the page's calls, shows itself when the page asks,
// and ends the program when it closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/icon_handle_win.h"
#include "bridge/page_account_win.h"
#include "bridge/page_bridge_win.h"
#include "bridge/page_window.h"
#include "browser/runtime_interface_win.h"
#include "window/page_drag_win.h"
#include "window/shadow_edge_win.h"
#include "window/show_policy_win.h"
#include "window/window_impl_win.h"

namespace orvane {

inline constexpr UINT_PTR kTimerStartupWatchdog = 0x0E11;
inline constexpr UINT kStartupWatchdogMs = 30000;

class CWebBrowserEvent final : public WindowImpl, public runtime::ShellWebBrowserEvent, public PageWindow {
 public:
  // host: the runtime's host object, or null when it has handed none over.
  explicit CWebBrowserEvent(runtime::ShellHost* host);

  HWND Create();
  void Load(const std::wstring& url);

  // The runtime's calls.
  void OnBrowserEvent(int code, const wchar_t* text, intptr_t, intptr_t, intptr_t,
                      int* result) override;
  int OnPageCall(const char* objectName, const char* methodName, const char* argumentText,
                 intptr_t, intptr_t, intptr_t) override;
  void SetBrowser(runtime::ShellBrowser* browser, intptr_t) override;

  // Input the runtime offers before dispatching it.
  void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // What the page's commands do to the window.
  void Show(int width, int height, bool forceBottomRight) override;
  void BeginDrag() override;
  void EndDrag() override;
  void Minimize() override;
  void Close() override;
  bool IsMinimized() const override;
  bool IsForeground() const override;
  std::uintptr_t OwnerHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd()); }

  // Sizes (in 96-DPI units) and places the window without showing it.
  void ShowPage(int width, int height, bool forceBottomRight);

  runtime::ShellBrowser* browser() const { return browser_; }
  // The shadow edge's window; null when the window has none.
  HWND shadowWindow() const { return shadow_.window; }
  const std::wstring& pageUrl() const { return pageUrl_; }

 protected:
  LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnCreate();
  void OnClose();
  void OnShowWindow(bool shown);
  void OnTimer(UINT_PTR id);
  void PostClose();

  runtime::ShellHost* host_;
  IconHandle bigIcon_;
  IconHandle smallIcon_;
  AttachedShadowEdge shadow_;
  runtime::ShellBrowser* browser_ = nullptr;
  std::wstring pageUrl_;
  PageDrag drag_;
  ShowPolicy showPolicy_;
  PageAccount account_;
  PageBridge bridge_;
};

}  // namespace orvane
