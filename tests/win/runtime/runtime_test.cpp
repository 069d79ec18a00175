// The world's browser runtime (chrome.dll, chrome_child.dll) driven the way
// Orvane.exe drives it, by a test host that records every call, against
// pages of the tests' own HTTPS server on the maker's web host.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_probe_win.h"
#include "engine_settings_win.h"
#include "screenshot_win.h"
#include "socket_win.h"
#include "support/host_path_win.h"
#include "support/message_pump_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"
#include "base/utf_convert.h"
#include "test_host_win.h"

namespace orvane {
namespace {

using test::BrowserEvent;
using test::PageCall;
using test::TestHost;

// Page gives a URL on the tests' site for a path; Utf8Origin gives a label's bare origin as UTF-8,
// to compare with text the page reports.
std::wstring Page(const wchar_t* path) { return test::SiteUrl(path); }

std::string Utf8Origin(const wchar_t* label) { return WideToUtf8(test::SiteUrl(L"", label)); }

// Lets the loop's own work (painting, timers) run for a while inside a callback.
void PumpFor(DWORD ms) { test::PumpFor(ms, test::QuitMessage::kKeep); }

// The engine-owning children: this program started again (Wine's console
// host, also a child here, is not one of them).
std::vector<DWORD> ChildProcessesOfThisOne() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The executable's name after the last backslash, or the whole path when there is none; it is
  // compared case-insensitively with szExeFile.
  const wchar_t* selfName = wcsrchr(self, L'\\') ? wcsrchr(self, L'\\') + 1 : self;
  std::vector<DWORD> children;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot reports no children, which ChildProcessesLeftAfter reads as nothing left.
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    // Only direct children of this process that run the same executable count.
    if (entry.th32ParentProcessID == GetCurrentProcessId() && lstrcmpiW(entry.szExeFile, selfName) == 0) {
      children.push_back(entry.th32ProcessID);
    }
  }
  CloseHandle(snapshot);
  return children;
}

// Windows processes end asynchronously after the runtime lets go of them.
// Every engine process of userData ends, and its profiles go, soon after the
// engine's end.
void ExpectEngineGone(const std::wstring& userData) {
  // Polls for up to 20 s. Each process left gets its own failure naming its pid, program and type;
  // the profiles are compared with an empty list so the failure prints their names.
  const test::EngineRemains remains = test::EngineRemainsAfter(userData, 20000);
  for (const test::EngineProcess& process : remains.processes) {
    ADD_FAILURE() << "engine process " << process.pid << " (" << process.program << " " << process.type
                  << ") outlived its host";
  }
  EXPECT_EQ(remains.profiles, std::vector<std::wstring>{}) << "the engine's profile outlived it";
}

std::vector<DWORD> ChildProcessesLeftAfter(DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // The first look is taken at once; after that the check repeats every 100 ms until none are left
  // or the deadline passes.
  std::vector<DWORD> left = ChildProcessesOfThisOne();
  while (!left.empty() && GetTickCount64() < deadline) {
    Sleep(100);
    left = ChildProcessesOfThisOne();
  }
  return left;
}

bool Near(COLORREF color, int red, int green, int blue) {
  // Each channel may differ by up to 16 either way: 0x2e (46) is near 0x1e (30), but 0x2f is not.
  const auto close = [](int a, int b) { return a - b <= 16 && b - a <= 16; };
  return close(GetRValue(color), red) && close(GetGValue(color), green) && close(GetBValue(color), blue);
}

class RuntimeTest : public testing::Test {
 protected:
  RuntimeTest() : scratch_(L"orvane-runtime-test") {}

  std::wstring UserData() const { return scratch_ / L"chromeshell"; }

  // Notes the engine's processes while it runs, and that its temporary
  // folders are inside its profile.
  void NoteEngineProcesses() {
    // Every pid seen now is kept in enginePids_, so processes that later stop naming the profile
    // are still checked at the end.
    const test::EngineProbe probe(UserData());
    const std::vector<test::EngineProcess> processes = probe.Processes();
    // The browser process is the "chromium" program with no --type=.
    const auto browser = std::find_if(processes.begin(), processes.end(), [](const test::EngineProcess& p) {
      return p.program == "chromium" && p.type.empty();
    });
    EXPECT_NE(browser, processes.end()) << "no engine runs for " << testing::PrintToString(UserData());
    for (const test::EngineProcess& process : processes) enginePids_.push_back(process.pid);
    const std::vector<std::wstring> profiles = probe.Profiles();
    // Inside a void helper, ASSERT leaves only this helper, and the test goes on.
    ASSERT_EQ(profiles.size(), 1u);
    bool ownTemp = false;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(UserData() + L"\\" + profiles[0] + L"\\tmp", error)) {
      ownTemp = ownTemp || entry.path().filename().wstring().rfind(L"org.chromium.", 0) == 0;
    }
    EXPECT_TRUE(ownTemp) << "the engine keeps no temporary folder inside its profile";
  }

  // No process of the engine, of its guard or of the engine-owning child is
  // left, and neither is the engine's profile.
  void ExpectNothingLeftRunning() {
    // Children are checked first and the engine's remains next, each for up to 20 s. The recorded
    // pids then get only 1 s, because the earlier waits have already passed.
    EXPECT_EQ(ChildProcessesLeftAfter(20000), std::vector<DWORD>{}) << "an engine-owning child outlived the runtime";
    ExpectEngineGone(UserData());
    EXPECT_EQ(test::SurvivorsAfter(enginePids_, 1000), std::vector<unsigned long>{})
        << "an engine process outlived the runtime";
  }

  static void ExpectAllOnTheLoopThread(const TestHost& host) {
    // Every callback must have run on the thread that runs the host's loop.
    for (DWORD thread : host.callbackThreads) EXPECT_EQ(thread, host.loopThread);
  }

  test::ScratchFolder scratch_;
  std::vector<unsigned long> enginePids_;
};

TEST_F(RuntimeTest, LoadsThePageAndCarriesCallsScriptsCookiesPaintAndClicks) {
  TestHost host(UserData(), Page(L"/runtime/start.html"));
  const std::string longValue(300, 'v');
  host.cookies = {{"Q", "q-short", false}, {"T", longValue, true}};
  std::optional<test::Screenshot> shot;
  RECT widgetOnScreen{};
  HWND widget = nullptr;
  std::wstring devToolsLine;
  // The log is deleted first, so a line left by an earlier run cannot satisfy the checks on
  // devToolsLine.
  const std::wstring devToolsLog = [] {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"VelbrowDevTools.log";
  }();
  DeleteFileW(devToolsLog.c_str());

  // Drives the page in order: Hello runs three scripts and opens DevTools, Painted takes a
  // screenshot and clicks, and Clicked reads the DevTools log and ends the loop.
  host.onPageCall = [&](TestHost& h, const PageCall& call) {
    if (call.method == "Hello") {
      NoteEngineProcesses();
      // The page reports the order these scripts ran as the "Order" call, checked as "1,2,3".
      for (const wchar_t* script : {L"step(1)", L"step(2)", L"step(3)"}) h.browser->ExecuteScript(script);
      h.browser->RunBrowserCommand(runtime::kBrowserCommandDevTools, 0);
    } else if (call.method == "Painted") {
      widget = FindWindowExW(h.browser->GetHostWindow(), nullptr, L"Chrome_RenderWidgetHostHWND", nullptr);
      // Without a widget, the loop ends here and the test fails at the widget check.
      if (!widget) return h.Quit();
      GetWindowRect(widget, &widgetOnScreen);
      // Frames arrive when the page changes; give the first one time to be painted.
      for (int attempt = 0; attempt < 10; ++attempt) {
        PumpFor(500);
        shot = test::TakeScreenshot(scratch_ / L"screen.png");
        const int x = (widgetOnScreen.left + widgetOnScreen.right) / 2;
        const int y = (widgetOnScreen.top + widgetOnScreen.bottom) / 2;
        if (shot && shot->At(x, y) && Near(*shot->At(x, y), 0x1e, 0x90, 0xa0)) break;
      }
      // Setting ORVANE_RUNTIME_SHOT copies the screenshot to that host path for inspection.
      if (const char* keep = std::getenv("ORVANE_RUNTIME_SHOT")) {
        CopyFileW((scratch_ / L"screen.png").c_str(), test::HostPathToWindows(keep).c_str(), FALSE);
      }
      // A person's click in the middle of the widget.
      SetForegroundWindow(h.window);
      SetCursorPos((widgetOnScreen.left + widgetOnScreen.right) / 2, (widgetOnScreen.top + widgetOnScreen.bottom) / 2);
      INPUT clicks[2] = {};
      clicks[0].type = clicks[1].type = INPUT_MOUSE;
      clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
      clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
      // The click goes through SendInput, so it reaches the widget the way a person's click does,
      // at the cursor placed just before.
      SendInput(2, clicks, sizeof(INPUT));
    } else if (call.method == "Clicked") {
      std::ifstream log{std::filesystem::path(devToolsLog)};
      std::string line;
      std::getline(log, line);
      // Widens the line byte by byte, which is enough for the ASCII URL checks below.
      devToolsLine.assign(line.begin(), line.end());
      h.Quit();
    }
  };
  ASSERT_TRUE(host.Run());
  // deadlineHit false means a callback, not the host's deadline, ended the loop.
  EXPECT_FALSE(host.deadlineHit);

  // The application is asked for its folders, given the host, then started.
  ASSERT_GE(host.order.size(), 4u);
  EXPECT_EQ(host.order[0], "GetUserDataDir");
  EXPECT_EQ(host.order[1], "SetHost");
  EXPECT_EQ(host.order[2], "OnStart");
  EXPECT_EQ(host.order[3], "SetBrowser");
  EXPECT_EQ(host.setBrowserCalls, 1);
  EXPECT_GT(host.preTranslated, 0);
  ExpectAllOnTheLoopThread(host);

  std::vector<std::string> methods;
  for (const PageCall& call : host.calls) {
    EXPECT_EQ(call.object, "reader");
    methods.push_back(call.method);
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"Hello", "Cookies", "Order", "Painted", "Clicked"}));
  // The size is asserted before calls[0] to calls[4] are indexed.
  ASSERT_EQ(host.calls.size(), 5u);
  EXPECT_EQ(host.calls[0].text,
            "[\"x\",\"{\\\"callbackName\\\":\\\"cb\\\",\\\"text\\\":\\\"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93\\\"}\"]");
  // Both cookies reach the page; the long one whole, from its long record.
  EXPECT_NE(host.calls[1].text.find("Q=q-short"), std::string::npos) << host.calls[1].text;
  EXPECT_NE(host.calls[1].text.find("T=" + longValue), std::string::npos) << host.calls[1].text;
  EXPECT_EQ(host.calls[2].text, "1,2,3");
  EXPECT_EQ(host.calls[4].text, "[0,400,300]");

  ASSERT_NE(widget, nullptr);
  // The widget's grandparent must be the host window, with exactly one window between them.
  EXPECT_EQ(GetParent(GetParent(widget)), host.window);
  ASSERT_TRUE(shot.has_value()) << "no screenshot";
  // Checks three points, 20 px inside the top-left corner, the centre, and 20 px inside the
  // bottom-right corner, against the page's colour.
  for (const POINT& point : {POINT{widgetOnScreen.left + 20, widgetOnScreen.top + 20},
                             POINT{(widgetOnScreen.left + widgetOnScreen.right) / 2, (widgetOnScreen.top + widgetOnScreen.bottom) / 2},
                             POINT{widgetOnScreen.right - 20, widgetOnScreen.bottom - 20}}) {
    const std::optional<COLORREF> color = shot->At(point.x, point.y);
    ASSERT_TRUE(color.has_value());
    EXPECT_TRUE(Near(*color, 0x1e, 0x90, 0xa0))
        << "at " << point.x << "," << point.y << ": " << std::hex << *color;
  }
  // The log line must hold a DevTools front-end URL served on loopback that inspects a page
  // target.
  EXPECT_NE(devToolsLine.find(L"/devtools/inspector.html?ws=127.0.0.1:"), std::wstring::npos);
  EXPECT_NE(devToolsLine.find(L"/devtools/page/"), std::wstring::npos);
  ExpectNothingLeftRunning();
}

struct EventCase {
  const char* name;
  const wchar_t* page;
  int dialogAnswer;
  // The exact sequence of event codes the host must see.
  std::vector<int> codes;
  std::wstring text;            // of the first event
  const char* answer;           // the page's Answer call, if any
  bool runtimeEndsByItself;     // the host never ends the loop
};

class RuntimeEventTest : public RuntimeTest, public testing::WithParamInterface<EventCase> {};

TEST_P(RuntimeEventTest, ReportsWhatHappensToThePage) {
  const EventCase& c = GetParam();
  TestHost host(UserData(), Page(c.page));
  host.dialogAnswer = c.dialogAnswer;
  std::vector<test::PageTarget> popups;
  host.onPageCall = [&](TestHost& h, const PageCall& call) {
    if (call.method == "Ready") {
      NoteEngineProcesses();
      // The page's Ready text picks the case: "kill-renderer" kills chromium processes of type
      // renderer, and "kill-engine" kills those with no type, which is the browser process.
      if (call.text == "kill-renderer" || call.text == "kill-engine") {
        const char* type = call.text == "kill-renderer" ? "renderer" : "";
        for (const test::EngineProcess& process : test::EngineProbe(UserData()).Processes()) {
          if (process.program == "chromium" && process.type == type) test::KillHostProcess(process.pid);
        }
      } else {
        // Every other case makes the page act by running go().
        h.browser->ExecuteScript(L"go()");
      }
    } else if (call.method == "Answer") {
      h.Quit();
    }
  };
  host.onEvent = [&](TestHost& h, const BrowserEvent& event) {
    if (event.code == runtime::kEventNewWindow) {
      // Gives the engine 1 s to open any window, then lists its pages. One with an opener or
      // "popup" in its URL was kept, and is reported after the loop.
      PumpFor(1000);
      const auto pages = test::EngineProbe(UserData()).Pages();
      for (const test::PageTarget& page : pages.value_or(std::vector<test::PageTarget>{})) {
        if (!page.openerId.empty() || page.url.find("popup") != std::string::npos) popups.push_back(page);
      }
      h.Quit();
    } else if (event.code == runtime::kEventPageClosed || event.code == runtime::kEventRendererDied) {
      h.Quit();
    }
  };
  ASSERT_TRUE(host.Run());
  EXPECT_FALSE(host.deadlineHit);
  ExpectAllOnTheLoopThread(host);
  std::vector<int> codes;
  for (const BrowserEvent& event : host.events) codes.push_back(event.code);
  EXPECT_EQ(codes, c.codes);
  // Text is compared only when the case names one and an event arrived.
  if (!host.events.empty() && !c.text.empty()) {
    EXPECT_EQ(host.events[0].text, c.text);
  }
  if (c.answer) {
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back().method, "Answer");
    EXPECT_EQ(host.calls.back().text, c.answer);
  }
  for (const test::PageTarget& popup : popups) {
    ADD_FAILURE() << "the engine kept a window the page asked for: " << popup.url << " opened by " << popup.openerId;
  }
  ExpectNothingLeftRunning();
}

// The dialog cases differ only in dialogAnswer (0 or 1), and the page must answer "false" or
// "true" accordingly.
INSTANTIATE_TEST_SUITE_P(
    Events, RuntimeEventTest,
    testing::Values(
        EventCase{"NewWindow", L"/runtime/act.html?do=open", 0, {runtime::kEventNewWindow},
                  test::SiteUrl(L"/runtime/popup.html", L"elsewhere"), nullptr, false},
        EventCase{"PageClosesItsWindow", L"/runtime/act.html?do=close", 0, {runtime::kEventPageClosed}, L"",
                  nullptr, false},
        EventCase{"DialogDismissed", L"/runtime/act.html?do=confirm", 0, {runtime::kEventDialog}, L"Proceed?",
                  "false", false},
        EventCase{"DialogAccepted", L"/runtime/act.html?do=confirm", 1, {runtime::kEventDialog}, L"Proceed?",
                  "true", false},
        EventCase{"RendererKilled", L"/runtime/act.html?do=kill-renderer", 0, {runtime::kEventRendererDied}, L"",
                  nullptr, false},
        EventCase{"EngineKilled", L"/runtime/act.html?do=kill-engine", 0, {runtime::kEventBrowserDied}, L"",
                  nullptr, true}),
    [](const testing::TestParamInfo<EventCase>& param) { return std::string(param.param.name); });

TEST_F(RuntimeTest, OnlyTopLevelDocumentsOfTheMakersOriginGetTheBridge) {
  TestHost host(UserData(), Page(L"/runtime/frames.html"));
  host.onPageCall = [&](TestHost& h, const PageCall& call) {
    if (call.method == "Frames") NoteEngineProcesses();
    if (call.method == "Back") h.Quit();
  };
  ASSERT_TRUE(host.Run());
  EXPECT_FALSE(host.deadlineHit);
  std::vector<std::string> methods;
  for (const PageCall& call : host.calls) methods.push_back(call.method);
  // Nothing from the frames or from the other origin's page reaches the host.
  EXPECT_EQ(methods, (std::vector<std::string>{"Frames", "Back"}));
  ASSERT_EQ(host.calls.size(), 2u);
  // Frames carries one JSON string per frame, from the "other" and the "www" origins, and each
  // reports both reader and binding as undefined.
  EXPECT_EQ(host.calls[0].text,
            "[\"{\\\"origin\\\":\\\"" + Utf8Origin(L"other") + "\\\",\\\"reader\\\":\\\"undefined\\\","
            "\\\"binding\\\":\\\"undefined\\\"}\","
            "\"{\\\"origin\\\":\\\"" + Utf8Origin(L"www") + "\\\",\\\"reader\\\":\\\"undefined\\\","
            "\\\"binding\\\":\\\"undefined\\\"}\"]");
  EXPECT_EQ(host.calls[1].text, "?reader=undefined&binding=undefined");
  ExpectNothingLeftRunning();
}

TEST_F(RuntimeTest, WithoutAnEngineReportsTheBrowserDeadAndReturns) {
  // Drives the engine registry value through two states: a path that does not exist, then no value
  // at all.
  test::ScopedRegistryValue engine(HKEY_CURRENT_USER, velbrow::kEngineKey, velbrow::kEngineValue);
  for (const wchar_t* path : {L"/nonexistent/chromium", L""}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
    if (*path) {
      engine.SetString(path);
    } else {
      engine.Delete();
    }
    TestHost host(UserData(), Page(L"/runtime/start.html"));
    ASSERT_TRUE(host.Run());
    EXPECT_FALSE(host.deadlineHit);
    // Either way, exactly one BrowserDied event whose text contains "no-engine" is expected, with
    // no SetBrowser and no page calls.
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].code, runtime::kEventBrowserDied);
    EXPECT_NE(host.events[0].text.find(L"no-engine"), std::wstring::npos);
    EXPECT_EQ(host.setBrowserCalls, 0);
    EXPECT_TRUE(host.calls.empty());
    ExpectAllOnTheLoopThread(host);
    ExpectNothingLeftRunning();
  }
}

TEST_F(RuntimeTest, AStartPageThatDoesNotLoadIsReportedAndTheRuntimeReturns) {
  velbrow::WinsockScope winsock;
  // A server that takes connections and never answers, and a port where none listens.
  std::uint16_t silentPort = 0;
  const velbrow::Socket silent = velbrow::ListenLoopback(silentPort);
  std::uint16_t closedPort = 0;
  // The socket returned here is discarded, so it closes at once and its port refuses connections.
  velbrow::ListenLoopback(closedPort);  // closed again at once
  ASSERT_TRUE(silent);
  const std::wstring urls[] = {
      L"https://www.orvane.localhost:" + std::to_wstring(closedPort) + L"/refused.html",
      L"https://www.orvane.localhost:" + std::to_wstring(silentPort) + L"/silent.html",
  };
  for (const std::wstring& url : urls) {
    SCOPED_TRACE(testing::PrintToString(url));
    TestHost host(UserData(), url);
    // Noting the processes when the event arrives checks that the engine was running while the
    // page failed.
    host.onEvent = [&](TestHost&, const BrowserEvent&) { NoteEngineProcesses(); };
    ASSERT_TRUE(host.Run());
    EXPECT_FALSE(host.deadlineHit);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].code, runtime::kEventStartPageFailed);
    // The event's text must begin with the URL followed by a space.
    EXPECT_EQ(host.events[0].text.rfind(url + L" ", 0), 0u) << testing::PrintToString(host.events[0].text);
    // SetBrowser is still called once: the browser was made, and only the page failed.
    EXPECT_EQ(host.setBrowserCalls, 1);
    ExpectNothingLeftRunning();
  }
}

TEST_F(RuntimeTest, AHostThatLeavesTheLoopEarlyLeavesNoEngine) {
  // At once after asking for the browser, and once the engine's guard runs.
  for (const bool waitForTheGuard : {false, true}) {
    SCOPED_TRACE(waitForTheGuard ? "once the guard runs" : "at once");
    TestHost host(UserData(), Page(L"/runtime/start.html"));
    bool guardSeen = false;
    host.onStarted = [&](TestHost& h) {
      const ULONGLONG deadline = GetTickCount64() + 30000;
      // In the second round, pumps in 20 ms steps for up to 30 s until some process names the
      // profile; in the first round, the loop is ended at once.
      while (waitForTheGuard && !guardSeen && GetTickCount64() < deadline) {
        PumpFor(20);
        guardSeen = !test::EngineProbe(UserData()).Processes().empty();
      }
      h.Quit();
    };
    ASSERT_TRUE(host.Run());
    // The first round never probes, and the second must see the guard before its 30 s run out.
    EXPECT_EQ(guardSeen, waitForTheGuard);
    EXPECT_TRUE(host.calls.empty());
    ExpectNothingLeftRunning();
  }
}

// Profiles of engines that ended without removing them (their guard killed
// with the rest of the session) go at the next engine's start; a profile
// made moments ago may be an engine's on its way and stays.
TEST_F(RuntimeTest, TheNextEngineSweepsProfilesOfEnginesThatNoLongerRun) {
  const std::wstring stale[] = {UserData() + L"\\engine-91", UserData() + L"\\engine-92"};
  const std::wstring fresh = UserData() + L"\\engine-93";
  for (const std::wstring& folder : {stale[0], stale[1], fresh}) {
    // Each profile gets a Default subfolder so that it looks like a used profile.
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, (folder + L"\\Default").c_str(), nullptr), ERROR_SUCCESS);
  }
  // One as a guard leaves it (its lock no longer held), one as an engine
  // that never had a guard; both an hour old.
  CloseHandle(CreateFileW((stale[0] + L"\\guard.lock").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  for (const std::wstring& folder : stale) {
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a directory, and FILE_WRITE_ATTRIBUTES for
    // SetFileTime.
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // FILETIME counts 100 ns units, so 3600 × 10,000,000 = 36,000,000,000 units is one hour; only
    // the last-write time is set back.
    time.QuadPart -= 3600ull * 10000000ull;
    const FILETIME hourAgo{time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &hourAgo));
    CloseHandle(handle);
  }

  TestHost host(UserData(), Page(L"/runtime/start.html"));
  std::vector<std::wstring> profilesWhileRunning;
  host.onPageCall = [&](TestHost& h, const PageCall& call) {
    if (call.method != "Hello") return;
    // Taken while the new engine runs, then the loop is ended.
    profilesWhileRunning = test::EngineProbe(UserData()).Profiles();
    h.Quit();
  };
  ASSERT_TRUE(host.Run());
  const auto has = [&](const wchar_t* name) {
    return std::find(profilesWhileRunning.begin(), profilesWhileRunning.end(), name) != profilesWhileRunning.end();
  };
  // Two profiles: the fresh engine-93 and the new engine's own.
  EXPECT_EQ(profilesWhileRunning.size(), 2u);
  EXPECT_FALSE(has(L"engine-91"));
  EXPECT_FALSE(has(L"engine-92"));
  EXPECT_TRUE(has(L"engine-93"));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  // The fresh profile is removed by the test, Default first because RemoveDirectoryW takes only
  // empty folders, so ExpectEngineGone finds no profile left.
  RemoveDirectoryW((fresh + L"\\Default").c_str());
  RemoveDirectoryW(fresh.c_str());
  ExpectNothingLeftRunning();
}

}  // namespace
}  // namespace orvane
