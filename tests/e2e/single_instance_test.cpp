// Starts of Orvane.exe close together, as a user double- or triple-clicking
// makes them, on the world's real runtime: whatever the timing, exactly one
// main window is left, and it is the newest start's; every other start ends
// with code 0 and takes its engine with it. Also the neighbours the guard
// must leave alone: another program's window of the same class and title,
// and an instance that hangs.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"
#include "support/instance_stand_in_win.h"
#include "support/kill_orvane_win.h"
#include "support/page_run_win.h"

namespace orvane {
namespace {

using test::InstanceStandIn;
using test::Program;
using test::Start;

const test::StandInNames kProgramNames = {L"____Vel_ORVANE_____", L"VelOrvane", L"Orvane"};

DWORD OwnerOf(HWND window) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner;
}

std::vector<HWND> VisibleMainWindows() {
  std::vector<HWND> visible;
  for (HWND window = FindWindowExW(nullptr, nullptr, L"VelOrvane", L"Orvane"); window;
       window = FindWindowExW(nullptr, window, L"VelOrvane", L"Orvane")) {
    if (IsWindowVisible(window)) visible.push_back(window);
  }
  return visible;
}

// The page's own report of how long Show took to answer, or -1.
long ShowMs(const std::string& report) {
  const std::string key = "\"showMs\":";
  const std::size_t at = report.find(key);
  return at == std::string::npos ? -1 : std::strtol(report.c_str() + at + key.size(), nullptr, 10);
}

// Waits until the program has made its main window (shown or not).
HWND WaitForWindow(const Program& program, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (const HWND window = program.Window()) return window;
    if (GetTickCount64() >= deadline || program.WaitForExit(100)) return nullptr;
  }
}

// Waits for the program to end, noting whether its main window was ever
// visible meanwhile.
std::optional<DWORD> WaitForExitUnseen(const Program& program, DWORD timeoutMs, bool& seen) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    const HWND window = program.Window();
    if (window && IsWindowVisible(window)) seen = true;
    if (const std::optional<DWORD> code = program.WaitForExit(20)) return code;
    if (GetTickCount64() >= deadline) return std::nullopt;
  }
}

// Where the engines keep their profiles: a folder "engine-<id>" each, named
// after the engine-owning child process, inside the program's user-data folder.
std::wstring EngineUserData() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"Orvane\\chromeshell";
}

// The user-data folder as the host's processes name it.
std::string HostPathOf(const std::wstring& windowsPath) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* name = toUnix(windowsPath.c_str());
  if (!name) return {};
  std::string path(name);
  HeapFree(GetProcessHeap(), 0, name);
  return path;
}

// The engine profiles that host processes (the engine and its guard) still
// run in: every "engine-<id>" of ours named on a live host command line.
std::set<std::wstring> LiveEngineProfiles() {
  const std::string prefix = HostPathOf(EngineUserData()) + "/engine-";
  std::set<std::wstring> profiles;
  if (prefix == "/engine-") return profiles;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(L"Z:\\proc"), error)) {
    const std::wstring pid = entry.path().filename().wstring();
    if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    std::ifstream in{entry.path() / L"cmdline", std::ios::binary};
    std::string commandLine;
    char buffer[4096];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
      commandLine.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    for (std::size_t at = commandLine.find(prefix); at != std::string::npos;
         at = commandLine.find(prefix, at + 1)) {
      const std::size_t start = at + prefix.size() - std::string("engine-").size();
      std::size_t end = at + prefix.size();
      while (end < commandLine.size() && commandLine[end] >= '0' && commandLine[end] <= '9') ++end;
      const std::string name = commandLine.substr(start, end - start);
      profiles.insert(AsciiToWide(name));
    }
  }
  return profiles;
}

// Every Orvane.exe running: process id and parent.
std::vector<std::pair<DWORD, DWORD>> OrvaneProcesses() {
  std::vector<std::pair<DWORD, DWORD>> processes;
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (lstrcmpiW(entry.szExeFile, L"Orvane.exe") == 0) {
      processes.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    }
  }
  return processes;
}

// Orvane.exe processes that are neither the survivor nor its own children
// (its engine-owning child), once the others have had time to end.
std::vector<DWORD> StrayOrvaneProcesses(DWORD survivor, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    std::vector<DWORD> strays;
    for (const auto& [pid, parent] : OrvaneProcesses()) {
      if (pid != survivor && parent != survivor) strays.push_back(pid);
    }
    if (strays.empty() || GetTickCount64() >= deadline) return strays;
    Sleep(200);
  }
}

struct Burst {
  const char* name;
  std::size_t starts;
  std::vector<DWORD> gapsMs;  // between one start and the next, used in turn
  int trials;
};

std::ostream& operator<<(std::ostream& out, const Burst& burst) { return out << burst.name; }

// One burst of starts, and what must hold once it has settled.
void RunBurst(const Burst& burst, int trial) {
  SCOPED_TRACE(std::string(burst.name) + ", trial " + std::to_string(trial));
  const std::set<std::wstring> enginesBefore = LiveEngineProfiles();
  std::vector<std::unique_ptr<Program>> programs;
  for (std::size_t i = 0; i < burst.starts; ++i) {
    if (i > 0) Sleep(burst.gapsMs[(i - 1) % burst.gapsMs.size()]);
    programs.push_back(Start("timed-show"));
  }
  const Program& newest = *programs.back();
  const std::string shown = newest.WaitForReport("done", 180000);
  ASSERT_NE(shown, "") << "the newest start's page never showed";

  int exitedWithZero = 0;
  for (std::size_t i = 0; i + 1 < burst.starts; ++i) {
    const std::optional<DWORD> code = programs[i]->WaitForExit(90000);
    EXPECT_EQ(code, std::optional<DWORD>(0)) << "start " << i + 1 << " of " << burst.starts;
    if (code == std::optional<DWORD>(0)) ++exitedWithZero;
  }

  const std::vector<HWND> visible = VisibleMainWindows();
  ASSERT_EQ(visible.size(), 1u) << "visible main windows after the burst";
  EXPECT_EQ(OwnerOf(visible[0]), newest.info.dwProcessId) << "the window left is not the newest start's";
  EXPECT_EQ(newest.WaitForExit(0), std::nullopt);
  // The surviving window's page is the one started last: its report carries
  // the run tag that came in through that start's own /ExtParam=.
  const std::vector<std::string> survivorReports = test::ReportsOf(newest.run);
  EXPECT_FALSE(survivorReports.empty());

  EXPECT_EQ(StrayOrvaneProcesses(newest.info.dwProcessId, 30000), std::vector<DWORD>{})
      << "a closed start left a process behind";
  // The engines of the closed starts have ended: what still runs in one of
  // our profiles is the survivor's engine (its child's profile) alone.
  std::set<std::wstring> survivorProfiles;
  for (const auto& [pid, parent] : OrvaneProcesses()) {
    if (parent == newest.info.dwProcessId) survivorProfiles.insert(L"engine-" + std::to_wstring(pid));
  }
  EXPECT_EQ(survivorProfiles.size(), 1u) << "the survivor's engine-owning child";
  const std::set<std::wstring> liveNow = LiveEngineProfiles();
  for (const std::wstring& profile : survivorProfiles) {
    EXPECT_TRUE(liveNow.count(profile)) << "the survivor's engine is not seen running: the probe is blind";
  }
  std::set<std::wstring> strayEngines;
  const ULONGLONG deadline = GetTickCount64() + 30000;
  for (;;) {
    strayEngines.clear();
    for (const std::wstring& live : LiveEngineProfiles()) {
      if (!enginesBefore.count(live) && !survivorProfiles.count(live)) strayEngines.insert(live);
    }
    if (strayEngines.empty() || GetTickCount64() >= deadline) break;
    Sleep(200);
  }
  EXPECT_EQ(strayEngines, std::set<std::wstring>{}) << "engines of closed starts still run";

  std::cout << "[ burst    ] " << burst.name << " trial " << trial << ": " << exitedWithZero << " of "
            << burst.starts - 1 << " older starts ended with code 0; the newest's Show answered in "
            << ShowMs(shown) << " ms\n";

  PostMessageW(visible[0], WM_CLOSE, 0, 0);
  EXPECT_EQ(newest.WaitForExit(30000), std::optional<DWORD>(0));
}

class SingleInstanceTest : public testing::Test {
 protected:
  void TearDown() override { test::EndEveryOrvane(); }
};

class BurstTest : public SingleInstanceTest, public testing::WithParamInterface<Burst> {};

TEST_P(BurstTest, LeavesExactlyTheNewestStartsWindow) {
  for (int trial = 1; trial <= GetParam().trials; ++trial) {
    RunBurst(GetParam(), trial);
    test::EndEveryOrvane();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, BurstTest,
    testing::Values(Burst{"TwoAtATenthOfASecond", 2, {100}, 2},
                    Burst{"TwoAtOneSecond", 2, {1000}, 1},
                    Burst{"ThreeAtAThirdOfASecond", 3, {300}, 2},
                    Burst{"FiveAtMixedGaps", 5, {100, 500, 250, 1000}, 2},
                    Burst{"TenAtMixedGaps", 10, {300, 100, 700, 200, 1000, 150, 400, 100, 600}, 1}),
    [](const testing::TestParamInfo<Burst>& tested) { return std::string(tested.param.name); });

// Starts whose newest never shows: its page fails to load (the site hangs
// up on it after a while) or never asks to be shown (the start-up watchdog
// closes it). An older start has already asked to be shown by then and
// either held the guard first (it shows without judging) or gave way to the
// failing one (and closed nobody): either way one window is left.
enum class Failure { kWatchdog, kLoadError };

struct FailingNewest {
  const char* name;
  bool shownBefore;  // a start that showed before the burst: the survivor then
  Failure failure;
};

std::ostream& operator<<(std::ostream& out, const FailingNewest& burst) { return out << burst.name; }

class FailingNewestTest : public SingleInstanceTest, public testing::WithParamInterface<FailingNewest> {};

TEST_P(FailingNewestTest, LeavesAWindow) {
  const FailingNewest& burst = GetParam();
  std::unique_ptr<Program> shown;
  if (burst.shownBefore) {
    shown = Start("timed-show");
    ASSERT_NE(shown->WaitForReport("done"), "");
  }
  // A slow page: it asks to be shown only once the newest start is loading.
  auto slow = Start("timed-show", L"&delay=5000");
  ASSERT_NE(WaitForWindow(*slow, 60000), nullptr);
  auto failing = burst.failure == Failure::kWatchdog ? Start("noshow") : Start("show", L"&hangup=12000");
  ASSERT_NE(WaitForWindow(*failing, 60000), nullptr);

  // The slow start asked while the newest was still there.
  if (burst.shownBefore) {
    bool seen = false;
    EXPECT_EQ(WaitForExitUnseen(*slow, 60000, seen), std::optional<DWORD>(0));
    EXPECT_FALSE(seen) << "the slow start showed although a newer one was loading";
  } else {
    ASSERT_NE(slow->WaitForReport("done"), "") << "the slow start never showed";
  }
  EXPECT_EQ(failing->WaitForExit(0), std::nullopt) << "the newest failed before the slow start asked: case not met";

  bool failingSeen = false;
  EXPECT_EQ(WaitForExitUnseen(*failing, 90000, failingSeen), std::optional<DWORD>(0));
  EXPECT_FALSE(failingSeen) << "the failing start showed its window";
  EXPECT_EQ(test::ReportsOf(failing->run).empty(), burst.failure == Failure::kLoadError)
      << "the failing page loaded, or the loading one did not";

  const Program& survivor = burst.shownBefore ? *shown : *slow;
  EXPECT_EQ(survivor.WaitForExit(0), std::nullopt) << "the survivor was closed";
  EXPECT_EQ(VisibleMainWindows(), std::vector<HWND>{survivor.Window()}) << "not exactly the survivor's window";
  EXPECT_EQ(StrayOrvaneProcesses(survivor.info.dwProcessId, 30000), std::vector<DWORD>{});
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FailingNewestTest,
    testing::Values(FailingNewest{"TwoTheNewestNeverAsksToBeShown", false, Failure::kWatchdog},
                    FailingNewest{"TwoTheNewestFailsToLoad", false, Failure::kLoadError},
                    FailingNewest{"ThreeTheNewestNeverAsksToBeShown", true, Failure::kWatchdog},
                    FailingNewest{"ThreeTheNewestFailsToLoad", true, Failure::kLoadError}),
    [](const testing::TestParamInfo<FailingNewest>& tested) { return std::string(tested.param.name); });

// The long soak, by hand (see the README): ORVANE_INSTANCE_SOAK_BURSTS bursts
// (20 unless set), of every size and gap of the table above in turn.
TEST_F(SingleInstanceTest, DISABLED_Soak) {
  const std::vector<Burst> shapes = {{"two", 2, {100}, 1},
                                     {"three", 3, {300}, 1},
                                     {"five", 5, {100, 500, 250, 1000}, 1},
                                     {"ten", 10, {300, 100, 700, 200, 1000, 150, 400, 100, 600}, 1},
                                     {"three-slow", 3, {1000, 600}, 1},
                                     {"ten-fast", 10, {100}, 1}};
  const char* setting = std::getenv("ORVANE_INSTANCE_SOAK_BURSTS");
  const int bursts = setting ? std::atoi(setting) : 20;
  for (std::size_t i = 0; i < static_cast<std::size_t>(bursts > 0 ? bursts : 0); ++i) {
    RunBurst(shapes[i % shapes.size()], static_cast<int>(i) + 1);
    test::EndEveryOrvane();
  }
}

// The guard looks for other windows only once some instance holds the
// mutex, that is once one has shown; each case below says which holds it.

TEST_F(SingleInstanceTest, AnOlderInstanceStillLoadingIsClosedByANewerOneShowing) {
  auto oldest = Start("timed-show");
  ASSERT_NE(oldest->WaitForReport("done"), "");
  auto loading = Start("timed-show", L"&delay=30000");
  ASSERT_NE(WaitForWindow(*loading, 60000), nullptr);
  auto newest = Start("timed-show");
  ASSERT_NE(newest->WaitForReport("done"), "");
  EXPECT_EQ(oldest->WaitForExit(30000), std::optional<DWORD>(0));
  EXPECT_EQ(loading->WaitForExit(30000), std::optional<DWORD>(0));
  EXPECT_EQ(test::ReportsOf(loading->run), std::vector<std::string>{}) << "closed only after its page showed";
  EXPECT_EQ(VisibleMainWindows(), std::vector<HWND>{newest->Window()});
}

TEST_F(SingleInstanceTest, AnOlderInstanceGivesWayToANewerOneThatShowedFirst) {
  auto older = Start("timed-show", L"&delay=12000");
  ASSERT_NE(WaitForWindow(*older, 60000), nullptr);
  auto newer = Start("timed-show");
  ASSERT_NE(newer->WaitForReport("done"), "");
  // The older page asks to be shown later: its instance closes without showing.
  bool seen = false;
  EXPECT_EQ(WaitForExitUnseen(*older, 60000, seen), std::optional<DWORD>(0));
  EXPECT_FALSE(seen) << "the older instance showed its window";
  EXPECT_EQ(VisibleMainWindows(), std::vector<HWND>{newer->Window()});
}

TEST_F(SingleInstanceTest, AnOlderInstanceGivesWayToANewerOneStillLoading) {
  auto oldest = Start("timed-show");
  ASSERT_NE(oldest->WaitForReport("done"), "");
  auto older = Start("timed-show", L"&delay=6000");
  ASSERT_NE(WaitForWindow(*older, 60000), nullptr);
  // Long enough to be loading still when the middle one asks to be shown,
  // short enough that a slow start stays well inside the start-up watchdog.
  auto newer = Start("timed-show", L"&delay=15000");
  ASSERT_NE(WaitForWindow(*newer, 60000), nullptr);
  // The middle page asks to be shown while the newest still loads: it closes
  // itself without showing, and leaves the oldest to the newest.
  bool seen = false;
  EXPECT_EQ(WaitForExitUnseen(*older, 60000, seen), std::optional<DWORD>(0));
  EXPECT_FALSE(seen) << "the middle instance showed its window";
  EXPECT_EQ(newer->WaitForExit(0), std::nullopt) << "the newest instance was closed";
  EXPECT_EQ(oldest->WaitForExit(0), std::nullopt) << "one that gives way closes nobody";
  ASSERT_NE(newer->WaitForReport("done"), "");
  EXPECT_EQ(oldest->WaitForExit(30000), std::optional<DWORD>(0));
  EXPECT_EQ(VisibleMainWindows(), std::vector<HWND>{newer->Window()});
}

TEST_F(SingleInstanceTest, AHungOlderInstanceDoesNotHoldUpTheNewOne) {
  const InstanceStandIn hung(L"Orvane.exe", InstanceStandIn::Mode::kHang, kProgramNames);
  ASSERT_NE(hung.window(), nullptr);
  const ULONGLONG started = GetTickCount64();
  auto program = Start("timed-show");
  // Shown first, then the older instances are dealt with: the window
  // appears however long the hung one keeps it waiting.
  const ULONGLONG deadline = started + 60000;
  HWND window = nullptr;
  while (!(window && IsWindowVisible(window)) && GetTickCount64() < deadline && !program->WaitForExit(20)) {
    window = program->Window();
  }
  ASSERT_TRUE(window && IsWindowVisible(window)) << "the new window never showed";
  const ULONGLONG visibleAfter = GetTickCount64() - started;
  const std::string done = program->WaitForReport("done", 60000);
  ASSERT_NE(done, "") << "Show never answered: the new instance waits on the hung one";
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(hung.Running());
  std::cout << "[ hung     ] the new window was visible " << visibleAfter << " ms after its start and answered Show "
            << (GetTickCount64() - started) << " ms after it; Show itself took " << ShowMs(done) << " ms\n";
}

TEST_F(SingleInstanceTest, AnotherProgramsWindowOfTheSameNameIsLeftAlone) {
  // One started before the instance and one after: neither is closed, and
  // the newer one does not make the instance give way.
  const InstanceStandIn before(L"Other.exe", InstanceStandIn::Mode::kAnswer, kProgramNames);
  auto program = Start("timed-show", L"&delay=4000");
  const InstanceStandIn after(L"Other.exe", InstanceStandIn::Mode::kAnswer, kProgramNames);
  ASSERT_NE(before.window(), nullptr);
  ASSERT_NE(after.window(), nullptr);
  ASSERT_NE(program->WaitForReport("done"), "");
  const HWND window = program->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  Sleep(1000);  // a WM_CLOSE sent or posted to them has been handled by now
  EXPECT_TRUE(IsWindow(before.window()));
  EXPECT_TRUE(IsWindow(after.window()));
  EXPECT_EQ(program->WaitForExit(0), std::nullopt);
}

TEST_F(SingleInstanceTest, APushedStartThatReplacesAnOlderInstanceShowsNormally) {
  auto older = Start("timed-show");
  ASSERT_NE(older->WaitForReport("done"), "");
  auto pushed = Start("timed-show", L"&from=push");
  ASSERT_NE(pushed->WaitForReport("done"), "");
  EXPECT_EQ(older->WaitForExit(30000), std::optional<DWORD>(0));
  const HWND window = pushed->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  // Not the push's quiet way (behind everything, inactive): shown as any start is.
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_NE(GetWindow(window, GW_HWNDNEXT), nullptr) << "sent to the bottom of the Z-order";
}

}  // namespace
}  // namespace orvane
