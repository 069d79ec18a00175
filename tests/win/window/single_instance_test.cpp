// The single-instance guard's search, against real windows of this process
// and of other processes, under names of the test's own (so that no running
// instance of the program is disturbed).
#include "window/single_instance_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/module_path_win.h"
#include "support/instance_stand_in_win.h"

namespace orvane {
namespace {

using test::InstanceStandIn;

class SingleInstanceCheckTest : public testing::Test {
 protected:
  SingleInstanceCheckTest() {
    const std::wstring id = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial_);
    names_ = {L"orvane-guard-test-" + id, L"OrvaneGuardTest" + id, L"Orvane guard test"};
  }
  ~SingleInstanceCheckTest() override {
    if (ownWindow_) DestroyWindow(ownWindow_);
  }

  bool Check(const wchar_t* executableName, std::vector<HWND>& windows) {
    return CSingleInstanceCheck::Instance().Check(names_.mutex.c_str(), names_.windowClass.c_str(),
                                                  names_.title.c_str(), executableName, windows);
  }

  // A window of the guarded class and title in this very process.
  void MakeOwnWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = names_.windowClass.c_str();
    RegisterClassW(&windowClass);
    ownWindow_ = CreateWindowExW(0, names_.windowClass.c_str(), names_.title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(ownWindow_, nullptr);
  }

  static std::wstring OwnExecutableName() {
    const std::wstring path = ProcessImageFileName();
    return path.substr(path.find_last_of(L'\\') + 1);
  }

  static int serial_;
  test::StandInNames names_;
  HWND ownWindow_ = nullptr;
};

int SingleInstanceCheckTest::serial_ = 0;

TEST_F(SingleInstanceCheckTest, TheFirstHolderOfTheMutexSearchesNothing) {
  MakeOwnWindow();
  std::vector<HWND> windows = {reinterpret_cast<HWND>(0x1234)};
  EXPECT_FALSE(Check(OwnExecutableName().c_str(), windows));
  EXPECT_TRUE(windows.empty()) << "the list is emptied first";
}

TEST_F(SingleInstanceCheckTest, ItsOwnWindowIsNeverListed) {
  std::vector<HWND> windows;
  ASSERT_FALSE(Check(OwnExecutableName().c_str(), windows));
  MakeOwnWindow();
  windows = {reinterpret_cast<HWND>(0x1234)};
  // The mutex exists now (this process holds it): the search runs, and finds
  // this process's own window under its own executable name.
  EXPECT_TRUE(Check(OwnExecutableName().c_str(), windows));
  EXPECT_TRUE(windows.empty());
}

TEST_F(SingleInstanceCheckTest, ListsOtherProcessesRunningTheExecutableOnly) {
  const InstanceStandIn ours(L"Orvane.exe", InstanceStandIn::Mode::kAnswer, names_);
  const InstanceStandIn other(L"Other.exe", InstanceStandIn::Mode::kAnswer, names_);
  ASSERT_NE(ours.window(), nullptr);
  ASSERT_NE(other.window(), nullptr);
  MakeOwnWindow();
  for (const wchar_t* name : {L"Orvane.exe", L"ORVANE.EXE", L"orvane.exe"}) {
    std::vector<HWND> windows;
    EXPECT_TRUE(Check(name, windows)) << "the stand-ins hold the mutex";
    EXPECT_EQ(windows, std::vector<HWND>{ours.window()}) << "executable name " << testing::PrintToString(name);
  }
  std::vector<HWND> windows;
  EXPECT_TRUE(Check(L"Orvane", windows));
  EXPECT_TRUE(windows.empty()) << "the whole file name, extension included, must match";
}

// Windows that close while the search runs, as other instances' windows do
// in a burst of starts: none of the others may be missed, none listed twice.
class ForEachTopLevelWindowTest : public testing::TestWithParam<int> {};

TEST_P(ForEachTopLevelWindowTest, VisitsEveryWindowWhileOthersClose) {
  const int closeEvery = GetParam();  // close every n-th visited window; 0: none
  const std::wstring windowClass = L"OrvaneSearchTest" + std::to_wstring(GetCurrentProcessId());
  WNDCLASSW registration{};
  registration.lpfnWndProc = DefWindowProcW;
  registration.hInstance = GetModuleHandleW(nullptr);
  registration.lpszClassName = windowClass.c_str();
  RegisterClassW(&registration);
  std::vector<HWND> made;
  for (int i = 0; i < 5; ++i) {
    made.push_back(CreateWindowExW(0, windowClass.c_str(), L"search", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
    ASSERT_NE(made.back(), nullptr);
  }
  // One of another title is not visited.
  const HWND otherTitle = CreateWindowExW(0, windowClass.c_str(), L"other", WS_POPUP, 0, 0, 10, 10, nullptr,
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
  std::vector<HWND> visited;
  ForEachTopLevelWindow(windowClass.c_str(), L"search", [&](HWND window) {
    visited.push_back(window);
    if (closeEvery != 0 && visited.size() % static_cast<std::size_t>(closeEvery) == 0) DestroyWindow(window);
  });
  std::vector<HWND> expected = made;
  std::sort(expected.begin(), expected.end());
  std::vector<HWND> seen = visited;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);
  for (HWND window : made) {
    if (IsWindow(window)) DestroyWindow(window);
  }
  DestroyWindow(otherTitle);
  UnregisterClassW(windowClass.c_str(), GetModuleHandleW(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Closing, ForEachTopLevelWindowTest, testing::Values(0, 1, 2, 5));

}  // namespace
}  // namespace orvane
