/*
 * Implements TestHost, which is both the application object handed to the runtime's ChromeShell
 * export and the sink for its browser events. It records call order, calling threads and payloads
 * for tests to assert on. Run loads the library named by ORVANE_CHROME_DLL, publishes the
 * user-data folder in the environment and calls the entry, which blocks while the runtime's
 * callbacks land in the methods below. OnStart makes the window, arms the deadline timer, asks for
 * the browser and hands over the cookies. ChildApp and RunChildRole serve the child process, which
 * reads the folder back from the same variable.
 */
#include "test_host_win.h"

#include <cstring>
#include <utility>

#include "base/utf_convert.h"
#include "deployment.h"
#include "support/host_path_win.h"

namespace orvane::test {
namespace {

constexpr wchar_t kWindowClass[] = L"OrvaneRuntimeTestHost";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// A missing variable, a failed load and a missing export each yield nullptr (GetProcAddress's null
// casts to a null function pointer), so callers need a single check.
runtime::ChromeShellFunction LoadEntry(const char* variable) {
  const std::wstring path = HostPathFromEnvironment(variable);
  if (path.empty()) return nullptr;
  const HMODULE module = LoadLibraryW(path.c_str());  // kept for the process's life
  if (!module) return nullptr;
  return reinterpret_cast<runtime::ChromeShellFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, runtime::kChromeShellExport)));
}

// The field is zero-filled and at most N - 1 bytes are copied, so it always ends in a NUL. With N
// = 8, "abcdefghij" becomes "abcdefg".
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// The engine-owning child needs only the folders.
class ChildApp final : public runtime::ExternalShellApp {
 public:
  // Returns itself without freeing, since RunChildRole owns the object on its stack.
  void* DeletingDestructor(unsigned int) override { return this; }
  bool QuerySwitch(int) override { return false; }
  // The variable is read on each call into userData_, so the returned pointer stays valid until
  // the next call or the object's end. If the variable is unset, the zeroed buffer gives an empty
  // string.
  const wchar_t* GetUserDataDir() override {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(kUserDataVariable, value, MAX_PATH);
    userData_ = value;
    return userData_.c_str();
  }
  const wchar_t* GetComponentsDir() override { return L""; }
  const char* GetExtraText() override { return ""; }
  void SetHost(runtime::ShellHost*) override {}
  void OnStart() override {}
  void OnNotify(intptr_t, intptr_t, intptr_t, intptr_t) override {}
  void PreTranslateInput(HWND, UINT, WPARAM, LPARAM) override {}
  void OnNotify2(intptr_t, intptr_t) override {}

 private:
  std::wstring userData_;
};

}  // namespace

TestHost::TestHost(std::wstring userDataDir, std::wstring url)
    : userDataDir_(std::move(userDataDir)), url_(std::move(url)) {}

bool TestHost::Run() {
  const runtime::ChromeShellFunction entry = LoadEntry("ORVANE_CHROME_DLL");
  if (!entry) return false;
  // Set before the entry runs, so any process the runtime starts inherits it and the child role's
  // GetUserDataDir finds it.
  SetEnvironmentVariableW(kUserDataVariable, userDataDir_.c_str());
  // Tests compare this with callbackThreads to show every callback came on the loop's thread.
  loopThread = GetCurrentThreadId();
  // Blocks until the runtime's loop ends, either by Quit or by the deadline timer in
  // PreTranslateInput.
  entry(GetModuleHandleW(nullptr), this);
  // The timer and window belong to this run. Clearing them lets the same thread run another
  // TestHost from a clean state.
  if (deadlineTimer_) KillTimer(nullptr, deadlineTimer_);
  if (window) DestroyWindow(window);
  window = nullptr;
  // A quit message left over from a failure would end the next test's loop.
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  return true;
}

void TestHost::Quit() { PostQuitMessage(0); }

void* TestHost::DeletingDestructor(unsigned int) {
  order.push_back("DeletingDestructor");
  return this;
}

bool TestHost::QuerySwitch(int) { return false; }

const wchar_t* TestHost::GetUserDataDir() {
  order.push_back("GetUserDataDir");
  return userDataDir_.c_str();
}

const wchar_t* TestHost::GetComponentsDir() { return L""; }
const char* TestHost::GetExtraText() { return ""; }

void TestHost::SetHost(runtime::ShellHost* shellHost) {
  // A null host is recorded under its own name, so tests can tell a clearing call from a setting
  // one.
  order.push_back(shellHost ? "SetHost" : "SetHost(null)");
  host = shellHost;
}

void TestHost::OnStart() {
  order.push_back("OnStart");
  callbackThreads.push_back(GetCurrentThreadId());
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  // On later calls the class already exists and registration fails. The result is ignored because
  // the existing class serves just as well.
  RegisterClassExW(&windowClass);
  RECT frame{0, 0, 800, 600};
  // A WS_POPUP window has no frame, so this leaves the 800 x 600 rectangle as it is.
  AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
  window = CreateWindowExW(WS_EX_TOPMOST, kWindowClass, L"Orvane runtime test", WS_POPUP | WS_VISIBLE, 40, 40,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  // A thread timer (no window) gets a fresh id here. Its WM_TIMER arrives through the runtime's
  // loop, where PreTranslateInput matches that id.
  deadlineTimer_ = SetTimer(nullptr, 0, deadlineMs, nullptr);
  // The browser is only asked for when both a host and a window exist. Cookies follow straight
  // after CreateBrowser, in the order of cookies.
  if (host && window) {
    host->CreateBrowser(this, window, url_.c_str(), 0, 1);
    PutCookies();
  }
  if (onStarted) onStarted(*this);
}

void TestHost::PutCookies() {
  // The first record copies the value into a fixed field, truncating it as CopyField does. The
  // long record instead points at cookie.value with its length, so that pointer is only good while
  // cookies is left unchanged.
  for (const Cookie& cookie : cookies) {
    runtime::CookieRecord record{};
    CopyField(record.url, "https://" + std::string(deployment::kWebHost) + "/runtime/");
    CopyField(record.name, cookie.name);
    CopyField(record.value, cookie.value);
    CopyField(record.domain, ".orvane.localhost");
    CopyField(record.path, "/");
    CopyField(record.expires, "2099-01-02T03:04:05.000Z");
    host->PutRecord(runtime::kCookieRecord, &record);
    if (!cookie.longRecord) continue;
    runtime::LongCookieRecord longRecord{};
    longRecord.recordSize = sizeof(longRecord);
    CopyField(longRecord.url, ".orvane.localhost");
    CopyField(longRecord.name, cookie.name);
    CopyField(longRecord.domain, ".orvane.localhost");
    CopyField(longRecord.path, "/");
    CopyField(longRecord.expires, "2099-01-02T03:04:05.000Z");
    longRecord.valueLength = static_cast<std::uint32_t>(cookie.value.size());
    longRecord.value = cookie.value.data();
    host->PutRecord(runtime::kLongCookieRecord, &longRecord);
  }
}

void TestHost::OnNotify(intptr_t, intptr_t, intptr_t, intptr_t) {}

void TestHost::PreTranslateInput(HWND, UINT message, WPARAM wParam, LPARAM) {
  ++preTranslated;
  // Matching the id keeps other timers from ending the loop. The flag is set before Quit so tests
  // can tell a timeout from a normal end.
  if (message == WM_TIMER && deadlineTimer_ && wParam == deadlineTimer_) {
    deadlineHit = true;
    Quit();
  }
}

void TestHost::OnNotify2(intptr_t, intptr_t) {}

void TestHost::OnBrowserEvent(int code, const wchar_t* text, intptr_t, intptr_t, intptr_t, int* result) {
  callbackThreads.push_back(GetCurrentThreadId());
  // The answer is written only for the dialog event and only when the runtime supplied a result
  // pointer.
  if (code == runtime::kEventDialog && result) *result = dialogAnswer;
  events.push_back({code, text ? text : L"", GetCurrentThreadId()});
  // The callback gets a reference to events.back(), which stays valid only until the next event is
  // pushed.
  if (onEvent) onEvent(*this, events.back());
}

int TestHost::OnPageCall(const char* objectName, const char* methodName, const char* argumentText, intptr_t,
                         intptr_t, intptr_t) {
  callbackThreads.push_back(GetCurrentThreadId());
  calls.push_back({objectName ? objectName : "(null)", methodName ? methodName : "(null)",
                   argumentText ? argumentText : "(null)", GetCurrentThreadId()});
  if (onPageCall) onPageCall(*this, calls.back());
  return 0;
}

void TestHost::SetBrowser(runtime::ShellBrowser* shellBrowser, intptr_t) {
  callbackThreads.push_back(GetCurrentThreadId());
  order.push_back("SetBrowser");
  ++setBrowserCalls;
  // Every call is counted, but only the first browser is kept.
  if (!browser) browser = shellBrowser;
}

std::wstring SiteUrl(const wchar_t* path, const wchar_t* label) {
  const std::wstring host = Utf8ToWide(deployment::kWebHost);
  const std::size_t dot = host.find(L'.');
  return L"https://" + std::wstring(label) + (dot == std::wstring::npos ? L"" : host.substr(dot)) + path;
}

// Returns 1 when the child library or its export is missing, otherwise whatever ChromeShell
// returns.
int RunChildRole(HINSTANCE instance) {
  const runtime::ChromeShellFunction entry = LoadEntry("ORVANE_CHROME_CHILD_DLL");
  if (!entry) return 1;
  ChildApp app;
  return entry(instance, &app);
}

}  // namespace orvane::test
