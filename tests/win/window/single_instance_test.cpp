// The single-instance guard's search, against real windows of this process
// and of other processes, under names of the test's own (so that no running
// instance of the program is disturbed).
#include "window/single_instance_win.h"

#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvane
