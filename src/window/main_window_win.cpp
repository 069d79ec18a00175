/*
 * Creates the program's borderless main window, loads the page into the runtime's browser and ends
 * the program when the window closes. Create must run before Load, which uses the window handle
 * and arms a 30-second watchdog that closes the window unless the page calls Show first. Every
 * close, whether from runtime events, Alt+F4, a failed show or the page, is posted as WM_CLOSE and
 * carried out by OnClose on the window's own thread. Page calls go to bridge_, drags run on
 * drag_'s timer, and messages the switch does not take go to account_.
 */
#include "window/main_window_win.h"

#include "base/ui_thread_win.h"
#include "base/window_utils_win.h"
#include "browser/chrome_app_win.h"
#include "shell/browser_openers_win.h"
#include "window/main_window_names.h"

namespace orvane {
namespace {

constexpr int kProgramIcon = 203;
constexpr wchar_t kRenderWidgetClass[] = L"Chrome_RenderWidgetHostHWND";

}  // namespace

CWebBrowserEvent::CWebBrowserEvent(runtime::ShellHost* host)
    : host_(host), pageUrl_(DefaultPageUrl()), account_(host), bridge_(*this) {
  // A page that is busy must not be replaced by the system's ghost window.
  DisableProcessWindowsGhosting();
}

HWND CWebBrowserEvent::Create() {
  BindUiThread();
  ORVANE_DCHECK_UI_THREAD();
  WNDCLASSEXW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kMainWindowClass;
  // WS_POPUP gives no system frame or caption, and without WS_VISIBLE the window stays hidden
  // until Show.
  return CreateBound(windowClass, WS_EX_APPWINDOW, kMainWindowTitle,
                     WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX, nullptr);
}

void CWebBrowserEvent::Load(const std::wstring& url) {
  pageUrl_ = url;
  SetTimer(hwnd(), kTimerStartupWatchdog, kStartupWatchdogMs, nullptr);
  // With no host no browser is asked for; the watchdog then ends the start unless the page shows
  // the window.
  if (host_) host_->CreateBrowser(this, hwnd(), pageUrl_.c_str(), 0, 1);
  account_.OnLoad(pageUrl_);
}

void CWebBrowserEvent::OnBrowserEvent(int code, const wchar_t* text, intptr_t, intptr_t, intptr_t,
                                      int* result) {
  ORVANE_DCHECK_UI_THREAD();
  switch (code) {
    case runtime::kEventPageClosed:
    case runtime::kEventRendererDied:
    case runtime::kEventBrowserDied:
      // Any of these three ends the program through OnClose.
      PostClose();
      break;
    case runtime::kEventNewWindow:
      // Links the page opens in a new window go to the user's own browser.
      if (text) OpenWithDefaultBrowser(text);
      break;
    case runtime::kEventDialog:
      if (result) *result = 0;
      break;
    default:
      break;
  }
}

int CWebBrowserEvent::OnPageCall(const char* objectName, const char* methodName,
                                 const char* argumentText, intptr_t, intptr_t, intptr_t) {
  // browser_ is null here until SetBrowser has run; the runtime always gets 0.
  bridge_.OnPageCall(browser_, objectName, methodName, argumentText);
  return 0;
}

void CWebBrowserEvent::SetBrowser(runtime::ShellBrowser* browser, intptr_t) {
  // Only the first browser is kept; later ones are ignored.
  if (!browser_) browser_ = browser;
}

void CWebBrowserEvent::PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (!hwnd()) return;
  // Alt+F4 is honoured only when it arrives for the browser's own host window.
  if (message == WM_SYSKEYDOWN && wParam == VK_F4 && browser_ && window == browser_->GetHostWindow()) {
    PostClose();
  }
  // The key-down alone: its key-up must not open the tools a second time.
  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // The high bit of GetKeyState is set while Ctrl is held.
  if (keyDown && wParam == VK_F12 && (GetKeyState(VK_CONTROL) & 0x8000) && browser_) {
    browser_->RunBrowserCommand(runtime::kBrowserCommandDevTools, 0);
  }
}

LRESULT CWebBrowserEvent::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // The shadow follows this window from its messages; what it makes of
  // them changes nothing here.
  if (shadow_.edge && IsWindow(shadow_.window)) {
    LRESULT ignored = 0;
    shadow_.edge->MessageHook(hwnd(), message, wParam, lParam, &ignored, 0);
  }
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DESTROY:
      // WM_DESTROY, sent by DestroyWindow in OnClose, closes the browser as the window goes.
      if (browser_) browser_->CloseBrowser();
      return 0;
    case WM_ACTIVATE:
      StopFlashing(hwnd());
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(wParam != 0);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    default:
      // Every other message is offered to account_, which decides handled; the result is 0 either
      // way.
      handled = account_.OnMessage(message, browser_, pageUrl_);
      return 0;
  }
}

void CWebBrowserEvent::OnCreate() {
  bigIcon_ = SetWindowIcon(hwnd(), kProgramIcon, ICON_BIG);
  smallIcon_ = SetWindowIcon(hwnd(), kProgramIcon, ICON_SMALL);
  // Another instance, perhaps at another integrity level, may close this window.
  AllowMessageFromOtherLevels(WM_CLOSE);
  account_.Listen(hwnd());
  // Without its image or its window the program simply shows no shadow.
  shadow_ = AttachShadowEdge(hwnd());
}

void CWebBrowserEvent::OnClose() {
  // account_ hears of the close first, while the window and browser still exist.
  account_.OnClose(pageUrl_);
  ShowWindow(hwnd(), SW_HIDE);
  if (browser_) browser_->HideBrowser();
  DestroyWindow(hwnd());
  // Ending the message loop ends the program: closing this window is always final.
  PostQuitMessage(0);
}

void CWebBrowserEvent::OnShowWindow(bool shown) {
  // Showing with no browser means the start failed, so the window closes.
  if (!browser_) {
    PostClose();
    return;
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  browser_->SetBounds(0, 0, client.right - client.left, client.bottom - client.top);
  if (shown) {
    browser_->ShowBrowser();
  } else {
    browser_->HideBrowser();
  }
  const HWND host = browser_->GetHostWindow();
  if (!host || !IsWindow(host)) {
    PostClose();
    return;
  }
  // A shown host without a render widget window is taken as a failed page, and the window closes.
  if (shown && !FindWindowExW(host, nullptr, kRenderWidgetClass, nullptr)) PostClose();
}

void CWebBrowserEvent::OnTimer(UINT_PTR id) {
  if (id == kTimerStartupWatchdog) {
    // Killed before closing so the watchdog fires once.
    KillTimer(hwnd(), kTimerStartupWatchdog);
    PostClose();
  } else if (id == kTimerDragMove) {
    drag_.OnTimer(hwnd());
  }
}

void CWebBrowserEvent::BeginDrag() {
  ORVANE_DCHECK_UI_THREAD();
  if (browser_) drag_.Begin(hwnd());
}

void CWebBrowserEvent::EndDrag() { drag_.End(hwnd()); }

void CWebBrowserEvent::ShowPage(int width, int height, bool forceBottomRight) {
  ORVANE_DCHECK_UI_THREAD();
  const int scaledWidth = ScaleByDpi(width);
  const int scaledHeight = ScaleByDpi(height);
  // Sizes are in 96-DPI units; the corner radius is 3 such units, scaled like the rest.
  const int corner = ScaleByDpi(3);
  if (HRGN region = CreateRoundRectRgn(0, 0, scaledWidth, scaledHeight, corner, corner)) {
    // The window owns the region from here on.
    if (!SetWindowRgn(hwnd(), region, TRUE)) DeleteObject(region);
  }
  // The size is set here; the placement below then moves the window to its final position.
  MoveWindow(hwnd(), 0, 0, scaledWidth, scaledHeight, TRUE);
  if (forceBottomRight) {
    PlaceBottomRight(hwnd());
  } else {
    CenterOnOwnerOrMonitor(hwnd());
  }
}

void CWebBrowserEvent::Show(int width, int height, bool forceBottomRight) {
  ORVANE_DCHECK_UI_THREAD();
  // Any Show stops the watchdog, even one the policy refuses.
  KillTimer(hwnd(), kTimerStartupWatchdog);
  if (!showPolicy_.BeforeShow()) {
    PostClose();
    return;
  }
  ShowPage(width, height, forceBottomRight);
  ShowWindow(hwnd(), showPolicy_.ShowCommand());
  // The policy gets the window after ShowWindow has run.
  showPolicy_.AfterShow(hwnd());
}

void CWebBrowserEvent::Minimize() { ShowWindow(hwnd(), SW_MINIMIZE); }
void CWebBrowserEvent::Close() { PostClose(); }
bool CWebBrowserEvent::IsMinimized() const { return IsIconic(hwnd()) != FALSE; }
bool CWebBrowserEvent::IsForeground() const { return GetForegroundWindow() == hwnd(); }
// Posting lets the caller, often a message handler, return before OnClose destroys the window.
void CWebBrowserEvent::PostClose() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

}  // namespace orvane
