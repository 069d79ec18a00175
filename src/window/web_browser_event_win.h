// The program's main window: it holds the browser view, receives the
// runtime's events and the page's bridge calls, and ends the program when
// it closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/icon_handle_win.h"
#include "bridge/dispatcher.h"
#include "bridge/page_window.h"
#include "browser/chrome_app_win.h"
#include "browser/runtime_interface_win.h"
#include "window/shadow_edge_win.h"
#include "window/window_impl_win.h"

namespace orvane {

inline constexpr wchar_t kMainWindowClass[] = L"VelOrvane";
inline constexpr wchar_t kMainWindowTitle[] = L"Orvane";
inline constexpr UINT_PTR kTimerStartupWatchdog = 0x0E11;
inline constexpr UINT_PTR kTimerDragMove = 0x0E12;
inline constexpr UINT kStartupWatchdogMs = 30000;
inline constexpr UINT kDragMoveMs = 10;
inline constexpr UINT WM_ACCOUNT_LOGIN = 0x8301;
inline constexpr UINT WM_ACCOUNT_LOGOUT = 0x8302;

class CWebBrowserEvent final : public WindowImpl, public runtime::ShellWebBrowserEvent, public PageWindow {
 public:
  // host: the runtime's host object, or null when it has handed none over.
  explicit CWebBrowserEvent(runtime::ShellHost* host);
  ~CWebBrowserEvent() override;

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
  std::wstring PageUrl() const override { return pageUrl_; }
  std::uintptr_t OwnerHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd()); }

  void ShowPage(int width, int height, bool forceBottomRight);
  void KillStartupWatchdog();
  void PostClose();

  runtime::ShellBrowser* browser() const { return browser_; }
  // The shadow edge's window; null when the window has none.
  HWND shadowWindow() const { return shadowWindow_; }
  const std::wstring& pageUrl() const { return pageUrl_; }

 protected:
  LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void OnCreate();
  void CreateShadow();
  void OnClose();
  void OnShowWindow(bool shown);
  void OnTimer(UINT_PTR id);
  void RunScript(const std::u16string& script);
  // The account's state to the page function, after its cookies.
  void PushAccount(std::u16string_view function);

  runtime::ShellHost* host_;
  IconHandle bigIcon_;
  IconHandle smallIcon_;
  HWND shadowWindow_ = nullptr;
  ShadowEdgePtr shadowEdge_;
  runtime::ShellBrowser* browser_ = nullptr;
  std::wstring pageUrl_;
  bool instancesJudged_ = false;  // the guard is consulted at the first Show only
  bool keepBehind_ = false;       // started by a push, with no older window replaced
  int dragOffsetX_ = 0;
  int dragOffsetY_ = 0;
  BridgeDispatcher commands_;
};

// The process's main window once it exists, for the input hook; null before.
CWebBrowserEvent* TheMainWindow();
void SetMainWindow(CWebBrowserEvent* window);

// The browser application's client: makes the main window when the runtime
// starts and offers it the runtime's input.
BrowserClient& MainWindowClient();

}  // namespace orvane
