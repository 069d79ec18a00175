/*
 * Runs the program's single main window: a popup that hosts the runtime's browser view, turns the
 * runtime's events into closes or opens in the user's browser, and hands page bridge calls to the
 * command table, whose reply script it runs back in the page. The runtime reaches it through the
 * client from MainWindowClient, which makes the window once, creates it and loads the start URL.
 * Load arms a startup watchdog that Show must kill, or the window closes itself. Every close this
 * code starts is a posted WM_CLOSE, whose handler clears the account cookies, destroys the window
 * and ends the message loop. The drag timer, the shadow and the account pushes all depend on
 * browser_, which stays null until the runtime hands a browser over.
 */
#include "window/web_browser_event_win.h"

#include <string>
#include <utility>

#include "base/icon_handle_win.h"
#include "base/page_text_win.h"
#include "base/launch_options.h"
#include "base/system_function_win.h"
#include "base/ui_thread_win.h"
#include "base/window_utils_win.h"
#include "bridge/account_cookies_win.h"
#include "bridge/account_state_win.h"
#include "bridge/command_table_win.h"
#include "campaign/program_records_win.h"
#include "deployment.h"
#include "shell/browser_openers_win.h"
#include "suite/vel_vip_helper_win.h"
#include "window/png_resource_win.h"
#include "window/single_instance_win.h"

namespace orvane {
namespace {

// Resource id of the program's icon in the executable's own module, loaded at whatever size the
// given system metrics ask for.
constexpr int kProgramIcon = 203;
// Class of the child window that holds rendered content; OnShowWindow treats a shown host without
// such a child as a failed start and closes.
constexpr wchar_t kRenderWidgetClass[] = L"Chrome_RenderWidgetHostHWND";
// Run by Ctrl+F12 in PreTranslateInput.
constexpr int kDevToolsCommand = runtime::kBrowserCommandDevTools;

// Set by the browser client and cleared by the window's destructor; null until then, and read by
// the input hook on every message it forwards.
CWebBrowserEvent* mainWindow = nullptr;

using ChangeWindowMessageFilterFunction = BOOL(WINAPI*)(UINT, DWORD);

// The window shows the icon; its owner frees it once the window is gone.
IconHandle SetIcon(HWND window, WPARAM kind, int widthMetric, int heightMetric) {
  // Each kind is loaded at the size the system draws it, for example SM_CXICON by SM_CYICON for
  // the big icon.
  IconHandle icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon),
                                                IMAGE_ICON, GetSystemMetrics(widthMetric),
                                                GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR)));
  // On a failed load nothing is sent and the empty handle is returned.
  if (icon) SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon.get()));
  return icon;
}

// Called on each WM_ACTIVATE, so any flashing begun to draw the user's attention ends once the
// user comes to the window.
void StopFlashing(HWND window) {
  FLASHWINFO flash{};
  flash.cbSize = sizeof(flash);
  flash.hwnd = window;
  flash.dwFlags = FLASHW_STOP;
  FlashWindowEx(&flash);
}

std::wstring DefaultPageUrl() {
  std::wstring url = L"http://";
  for (const char* c = deployment::kWebHost; *c; ++c) url += static_cast<wchar_t>(*c);
  return url + L"/orvane.html";
}

}  // namespace

CWebBrowserEvent* TheMainWindow() { return mainWindow; }
void SetMainWindow(CWebBrowserEvent* window) { mainWindow = window; }

namespace {

// The window is made on the first runtime start and reused afterwards; input is forwarded only
// once a window exists.
class MainWindowBrowserClient final : public BrowserClient {
 public:
  void OnRuntimeStart(runtime::ShellHost* host, const std::wstring& startUrl) override {
    CWebBrowserEvent* window = TheMainWindow();
    if (!window) {
      // Lives until the process ends; the runtime calls into it to the last.
      window = new CWebBrowserEvent(host);
      SetMainWindow(window);
    }
    // Create must come before Load: Load arms its timer on hwnd() and gives that handle to the
    // runtime as the browser's parent.
    window->Create();
    window->Load(startUrl);
  }

  void PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (CWebBrowserEvent* main = TheMainWindow()) main->PreTranslateInput(window, message, wParam, lParam);
  }
};

}  // namespace

BrowserClient& MainWindowClient() {
  static MainWindowBrowserClient client;
  return client;
}

// pageUrl_ starts as the default page so PageUrl and the cookie helpers have a URL before Load;
// the bridge commands are bound to this window before any page call can arrive.
CWebBrowserEvent::CWebBrowserEvent(runtime::ShellHost* host) : host_(host), pageUrl_(DefaultPageUrl()) {
  // A page that is busy must not be replaced by the system's ghost window.
  DisableProcessWindowsGhosting();
  AddBridgeCommands(commands_, *this);
}

CWebBrowserEvent::~CWebBrowserEvent() {
  // Clears the global only while it still points here, so a newer main window set meanwhile is
  // kept.
  if (mainWindow == this) mainWindow = nullptr;
}

HWND CWebBrowserEvent::Create() {
  // Binding comes before the check, so the thread that creates the window is the one later
  // UI-thread checks compare against.
  BindUiThread();
  ORVANE_DCHECK_UI_THREAD();
  WNDCLASSEXW windowClass{};
  // CS_DBLCLKS lets double clicks through; the popup style below has no caption or border, so the
  // window is moved through BeginDrag.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kMainWindowClass;
  // No place is given, so the system picks position and size; ShowPage sets both once the page
  // calls Show.
  return CreateBound(windowClass, WS_EX_APPWINDOW, kMainWindowTitle,
                     WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX, nullptr);
}

void CWebBrowserEvent::Load(const std::wstring& url) {
  pageUrl_ = url;
  // The watchdog closes the window unless Show kills it within kStartupWatchdogMs (30000 ms), so a
  // page that never asks to be shown does not keep the program running hidden.
  SetTimer(hwnd(), kTimerStartupWatchdog, kStartupWatchdogMs, nullptr);
  // With no host the window only waits for its watchdog; the browser itself arrives later through
  // SetBrowser.
  if (host_) host_->CreateBrowser(this, hwnd(), pageUrl_.c_str(), 0, 1);
  SetAccountCookies(host_, pageUrl_);
}

void CWebBrowserEvent::OnBrowserEvent(int code, const wchar_t* text, intptr_t, intptr_t, intptr_t,
                                      int* result) {
  ORVANE_DCHECK_UI_THREAD();
  switch (code) {
    // A page that closed, or a renderer or browser that died, leaves nothing to show, so each ends
    // the window.
    case runtime::kEventPageClosed:
    case runtime::kEventRendererDied:
    case runtime::kEventBrowserDied:
      PostClose();
      break;
    case runtime::kEventNewWindow:
      // Links the page opens in a new window go to the user's own browser.
      if (text) OpenWithDefaultBrowser(text);
      break;
    case runtime::kEventDialog:
      // Page dialogs are answered with 0 whenever the runtime passes a result slot.
      if (result) *result = 0;
      break;
    default:
      break;
  }
}

int CWebBrowserEvent::OnPageCall(const char* objectName, const char* methodName,
                                 const char* argumentText, intptr_t, intptr_t, intptr_t) {
  ORVANE_DCHECK_UI_THREAD();
  // A null argument text is dispatched as an empty string. The reply runs before afterReply, so
  // the page has its answer before any follow-up action runs.
  PageCallOutcome outcome = commands_.Dispatch(objectName, methodName, argumentText ? argumentText : "");
  if (outcome.reply) RunScript(*outcome.reply);
  if (outcome.afterReply) outcome.afterReply();
  // Always 0, whatever the command answered; results reach the page only through the reply script.
  return 0;
}

void CWebBrowserEvent::SetBrowser(runtime::ShellBrowser* browser, intptr_t) {
  // Keeps the first browser handed over and ignores later ones.
  if (!browser_) browser_ = browser;
}

void CWebBrowserEvent::RunScript(const std::u16string& script) {
  ORVANE_DCHECK_UI_THREAD();
  // Scripts are dropped silently without a browser or when empty; the text is converted from the
  // page's UTF-16 form.
  if (!browser_ || script.empty()) return;
  browser_->ExecuteScript(FromPageText(script).c_str());
}

void CWebBrowserEvent::PreTranslateInput(HWND window, UINT message, WPARAM wParam, LPARAM) {
  if (!hwnd()) return;
  // Alt+F4 arrives at the browser's host window rather than this one, so it is caught here and
  // turned into a close.
  if (message == WM_SYSKEYDOWN && wParam == VK_F4 && browser_ && window == browser_->GetHostWindow()) {
    PostClose();
  }
  // The key-down alone: its key-up must not open the tools a second time.
  const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  // The control key counts as down when the high bit of GetKeyState is set at the time of the
  // message.
  if (keyDown && wParam == VK_F12 && (GetKeyState(VK_CONTROL) & 0x8000) && browser_) {
    browser_->RunBrowserCommand(kDevToolsCommand, 0);
  }
}

LRESULT CWebBrowserEvent::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // The shadow follows this window from its messages; what it makes of
  // them changes nothing here.
  if (shadowEdge_ && shadowWindow_ && IsWindow(shadowWindow_)) {
    LRESULT ignored = 0;
    shadowEdge_->MessageHook(hwnd(), message, wParam, lParam, &ignored, 0);
  }
  // Each case returns 0 with handled left true, so the default procedure never sees these
  // messages; any other message is marked unhandled and goes to DefWindowProcW.
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DESTROY:
      // The window is being destroyed, so the browser hosted in it is asked to close too.
      if (browser_) browser_->CloseBrowser();
      return 0;
    case WM_ACTIVATE:
      StopFlashing(hwnd());
      return 0;
    case WM_CLOSE:
      // WM_CLOSE is consumed here, so the default procedure's own destroy never runs; OnClose
      // destroys the window itself.
      OnClose();
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(wParam != 0);
      return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return 0;
    case WM_ACCOUNT_LOGIN:
      // Both account messages re-set the cookies and push the current state to a page function.
      PushAccount(kLoginPushFunction);
      return 0;
    case WM_ACCOUNT_LOGOUT:
      PushAccount(kLogoutPushFunction);
      return 0;
    default:
      handled = false;
      return 0;
  }
}

void CWebBrowserEvent::OnCreate() {
  // Kept in members so each icon lives as long as the window that shows it.
  bigIcon_ = SetIcon(hwnd(), ICON_BIG, SM_CXICON, SM_CYICON);
  smallIcon_ = SetIcon(hwnd(), ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
  // Another instance, perhaps at another integrity level, may close this window.
  if (auto allow = FindSystemFunction<ChangeWindowMessageFilterFunction>(L"User32.dll",
                                                                        "ChangeWindowMessageFilter")) {
    // Done only when the function is found at run time; otherwise the message filter is left as it
    // was.
    allow(WM_CLOSE, MSGFLT_ADD);
  }
  // The suite's account tells this window of every login and logout.
  CVelVipHelper& account = CVelVipHelper::Instance();
  account.Initialise();
  account.RegisterWindow(hwnd());
  // The shadow comes last, and its failure leaves the window working.
  CreateShadow();
}

void CWebBrowserEvent::CreateShadow() {
  // Without its image or its window the program simply shows no shadow.
  ShadowEdgePtr edge = CreateShadowEdge();
  if (!edge) return;
  // release() hands the loaded image over to the shadow edge's Create.
  const HWND shadow = edge->Create(hwnd(), nullptr, LoadPngResource(kShadowEdgeImageId).release(), TRUE);
  if (!shadow) return;
  // Both members are set only on success, so the hook check in ProcessWindowMessage finds both or
  // neither.
  shadowWindow_ = shadow;
  shadowEdge_ = std::move(edge);
}

void CWebBrowserEvent::PushAccount(std::u16string_view function) {
  ORVANE_DCHECK_UI_THREAD();
  // Cookies are set even without a browser, so a page loaded later finds them; only the script
  // needs the browser.
  SetAccountCookies(host_, pageUrl_);
  if (!browser_) return;
  RunScript(AccountPushScript(function, CurrentAccountState()));
}

void CWebBrowserEvent::OnClose() {
  // Clears the cookies while host_ and the URL are still at hand, then destroys the window and
  // posts the quit message that ends the message loop.
  ClearAccountCookies(host_, pageUrl_);
  ShowWindow(hwnd(), SW_HIDE);
  if (browser_) browser_->HideBrowser();
  DestroyWindow(hwnd());
  PostQuitMessage(0);
}

void CWebBrowserEvent::OnShowWindow(bool shown) {
  // A show or hide with no browser yet is treated as a failed start.
  if (!browser_) {
    PostClose();
    return;
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  // The view fills the client area; a 400 by 300 client rect gives bounds 0, 0, 400, 300.
  browser_->SetBounds(0, 0, client.right - client.left, client.bottom - client.top);
  if (shown) {
    browser_->ShowBrowser();
  } else {
    browser_->HideBrowser();
  }
  const HWND host = browser_->GetHostWindow();
  // A missing or dead host window is likewise a failed start.
  if (!host || !IsWindow(host)) {
    PostClose();
    return;
  }
  // Checked only on showing: a host without a render child closes the window.
  if (shown && !FindWindowExW(host, nullptr, kRenderWidgetClass, nullptr)) PostClose();
}

void CWebBrowserEvent::OnTimer(UINT_PTR id) {
  if (id == kTimerStartupWatchdog) {
    // Killed first so it posts one close only.
    KillTimer(hwnd(), kTimerStartupWatchdog);
    PostClose();
  } else if (id == kTimerDragMove) {
    // Polled every kDragMoveMs (10 ms); releasing both buttons ends the drag.
    const bool buttonDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    if (!buttonDown) {
      KillTimer(hwnd(), kTimerDragMove);
      return;
    }
    const DWORD position = GetMessagePos();
    // The casts through short keep negative positions, on monitors left of or above the primary
    // one, signed. Cursor 500, 300 with offsets 40, 10 moves the window to 460, 290.
    const int x = static_cast<short>(LOWORD(position));
    const int y = static_cast<short>(HIWORD(position));
    SetWindowPos(hwnd(), nullptr, x - dragOffsetX_, y - dragOffsetY_, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CWebBrowserEvent::BeginDrag() {
  ORVANE_DCHECK_UI_THREAD();
  if (!browser_) return;
  const DWORD position = GetMessagePos();
  RECT window{};
  GetWindowRect(hwnd(), &window);
  // The cursor's distance from the window's top-left corner: cursor 500, 300 over a window at 460,
  // 290 gives 40, 10, so that point stays under the cursor while dragging.
  dragOffsetX_ = static_cast<short>(LOWORD(position)) - window.left;
  dragOffsetY_ = static_cast<short>(HIWORD(position)) - window.top;
  // A repeated BeginDrag restarts the same timer with the new offsets.
  KillTimer(hwnd(), kTimerDragMove);
  SetTimer(hwnd(), kTimerDragMove, kDragMoveMs, nullptr);
}

// The timer also ends itself once no button is down, so EndDrag may come after it is gone.
void CWebBrowserEvent::EndDrag() { KillTimer(hwnd(), kTimerDragMove); }

// Sizes arrive in page pixels and are scaled for DPI; at a scale of 2, 400 by 300 becomes 800 by
// 600 with a 6 pixel corner.
void CWebBrowserEvent::ShowPage(int width, int height, bool forceBottomRight) {
  ORVANE_DCHECK_UI_THREAD();
  const int scaledWidth = ScaleByDpi(width);
  const int scaledHeight = ScaleByDpi(height);
  const int corner = ScaleByDpi(3);
  if (HRGN region = CreateRoundRectRgn(0, 0, scaledWidth, scaledHeight, corner, corner)) {
    // The window owns the region from here on.
    if (!SetWindowRgn(hwnd(), region, TRUE)) DeleteObject(region);
  }
  // Moved at its new size before it is placed, since the placement works from the window's current
  // size.
  MoveWindow(hwnd(), 0, 0, scaledWidth, scaledHeight, TRUE);
  if (forceBottomRight) {
    PlaceBottomRight(hwnd());
  } else {
    CenterOnOwnerOrMonitor(hwnd());
  }
}

void CWebBrowserEvent::Show(int width, int height, bool forceBottomRight) {
  ORVANE_DCHECK_UI_THREAD();
  // Showing ends the startup watchdog, so a page that asks to be shown keeps the window alive.
  KillStartupWatchdog();
  // The guard is consulted once per window, before it shows: of instances
  // started close together only the newest may be seen.
  InstancePlan plan;
  bool firstShow = false;
  if (!instancesJudged_) {
    instancesJudged_ = true;
    firstShow = true;
    // Taken at most once; on later Shows plan stays as constructed, and giveWay is not consulted
    // again.
    plan = JudgeOtherInstances();
    if (plan.giveWay) {
      // This instance gives way to another and closes before ever being seen.
      PostClose();
      return;
    }
    // A push that replaces an older window is shown as any start is.
    keepBehind_ = plan.olderWindows.empty() && StartedByPush();
  }
  ShowPage(width, height, forceBottomRight);
  // A window started by a push must not take the user's focus: it appears
  // without activation and waits behind the user's work, also when the page
  // shows it again.
  ShowWindow(hwnd(), keepBehind_ ? SW_SHOWNOACTIVATE : SW_SHOW);
  RecordLastActiveTime();
  // Kept behind and flashed only on the first show of a push-started window.
  if (firstShow && keepBehind_) StayBehindAndFlash(hwnd());
  // The older windows close after this one is on screen.
  CloseOlderInstances(plan.olderWindows);
  // The start-minimised option is applied after the show, on every Show.
  if (TheLaunchOptions().startMinimized()) ShowWindow(hwnd(), SW_MINIMIZE);
}

void CWebBrowserEvent::KillStartupWatchdog() { KillTimer(hwnd(), kTimerStartupWatchdog); }
void CWebBrowserEvent::Minimize() { ShowWindow(hwnd(), SW_MINIMIZE); }
void CWebBrowserEvent::Close() { PostClose(); }
bool CWebBrowserEvent::IsMinimized() const { return IsIconic(hwnd()) != FALSE; }
bool CWebBrowserEvent::IsForeground() const { return GetForegroundWindow() == hwnd(); }
// Posted rather than sent, so a close asked for inside a runtime callback or a timer runs only
// after that callback has returned.
void CWebBrowserEvent::PostClose() { PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

}  // namespace orvane
