// A test host for the runtime: an application object and a browser-event
// sink that record every call (with the thread it came on) and let a test
// react to page calls and events from inside the runtime's message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/runtime_interface_win.h"

namespace orvane::test {

struct PageCall {
  std::string object;
  std::string method;
  std::string text;
  DWORD thread = 0;
};

struct BrowserEvent {
  int code = 0;
  std::wstring text;
  DWORD thread = 0;
};

struct Cookie {
  std::string name;
  std::string value;
  bool longRecord = false;  // also hand over the value by reference (kind 7)
};

class TestHost final : public runtime::ExternalShellApp, public runtime::ShellWebBrowserEvent {
 public:
  TestHost(std::wstring userDataDir, std::wstring url);

  // What to hand over after asking for the browser, in order.
  std::vector<Cookie> cookies;
  // The answer written to the result of event 21.
  int dialogAnswer = 0;
  // Called on the loop's thread after each record is taken.
  std::function<void(TestHost&, const PageCall&)> onPageCall;
  std::function<void(TestHost&, const BrowserEvent&)> onEvent;
  // Called on the loop's thread at the end of OnStart.
  std::function<void(TestHost&)> onStarted;
  // The loop is ended by the host after this long, should the test hang.
  UINT deadlineMs = 90000;

  // Loads chrome.dll (ORVANE_CHROME_DLL) and runs its ChromeShell; returns
  // when it does. False when the library or export is missing.
  bool Run();

  // Ends the loop as an application would when its window closes.
  void Quit();

  // What happened.
  std::vector<std::string> order;  // application calls, in order
  std::vector<PageCall> calls;
  std::vector<BrowserEvent> events;
  int setBrowserCalls = 0;
  int preTranslated = 0;
  bool deadlineHit = false;
  DWORD loopThread = 0;
  std::vector<DWORD> callbackThreads;
  runtime::ShellBrowser* browser = nullptr;
  runtime::ShellHost* host = nullptr;
  HWND window = nullptr;

  // runtime::ExternalShellApp
  void* DeletingDestructor(unsigned int flags) override;
  bool QuerySwitch(int code) override;
  const wchar_t* GetUserDataDir() override;
  const wchar_t* GetComponentsDir() override;
  const char* GetExtraText() override;
  void SetHost(runtime::ShellHost* shellHost) override;
  void OnStart() override;
  void OnNotify(intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
  void PreTranslateInput(HWND target, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnNotify2(intptr_t a, intptr_t b) override;

  // runtime::ShellWebBrowserEvent
  void OnBrowserEvent(int code, const wchar_t* text, intptr_t unused1, intptr_t unused2,
                      intptr_t unused3, int* result) override;
  int OnPageCall(const char* objectName, const char* methodName, const char* argumentText,
                 intptr_t unused1, intptr_t unused2, intptr_t unused3) override;
  void SetBrowser(runtime::ShellBrowser* shellBrowser, intptr_t unused) override;

 private:
  void PutCookies();

  std::wstring userDataDir_;
  std::wstring url_;
  UINT_PTR deadlineTimer_ = 0;
};

// The user-data folder the engine-owning child of this test program uses
// (the test hands it over through the environment, as the program's own
// application object computes the same folder in every process).
inline constexpr wchar_t kUserDataVariable[] = L"ORVANE_TEST_USER_DATA";

// "https://" and the maker's web host (the deployment value, with this
// tree's port) with its first label replaced by label, then path: the tests'
// site answers under any name of the domain.
std::wstring SiteUrl(const wchar_t* path, const wchar_t* label = L"www");

// The switch of the runtime tests' program that makes it a host holding a
// page: "--hold <user-data folder> <url>".
inline constexpr char kHoldSwitch[] = "--hold";

// Runs the child role of this test program: chrome_child.dll's ChromeShell.
int RunChildRole(HINSTANCE instance);

}  // namespace orvane::test
