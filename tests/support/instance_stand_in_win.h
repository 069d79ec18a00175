// Another program's main window for the single-instance tests: the
// instance_window_stand_in program, copied under the file name the test
// chooses and started with the mutex, class and title it chooses. It is
// ended (and its copy removed) when the object goes.
#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "base/kernel_handle_win.h"
#include "support/host_path_win.h"
#include "support/scratch_folder_win.h"

namespace orvane::test {

struct StandInNames {
  std::wstring mutex;
  std::wstring windowClass;
  std::wstring title;
};

class InstanceStandIn {
 public:
  enum class Mode { kAnswer, kHang };

  // fileName: what the copy is called ("Orvane.exe", "Other.exe").
  InstanceStandIn(const std::wstring& fileName, Mode mode, const StandInNames& names)
      : folder_((L"orvane-stand-in-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++Serial()))
                    .c_str()) {
    const std::wstring program = folder_ / fileName;
    const std::wstring original = HostPathFromEnvironment("ORVANE_INSTANCE_STAND_IN");
    if (original.empty()) {
      ADD_FAILURE() << "ORVANE_INSTANCE_STAND_IN does not name the stand-in program";
      return;
    }
    if (!CopyFileW(original.c_str(), program.c_str(), FALSE)) {
      ADD_FAILURE() << "cannot copy the stand-in program from the build";
      return;
    }
    const std::wstring eventName = L"orvane-stand-in-ready-" + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(Serial());
    // The manual-reset event is created unsignalled before the child starts, so it already exists
    // when the child opens it by name.
    const KernelHandle ready(CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    std::wstring commandLine = L"\"" + program + L"\" " + (mode == Mode::kHang ? L"hang" : L"answer") +
                               L" \"" + names.mutex + L"\" \"" + names.windowClass + L"\" \"" +
                               names.title + L"\" " + eventName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      ADD_FAILURE() << "cannot start the stand-in program";
      return;
    }
    // Once process_ holds the handle, the destructor will end the child even if a later step
    // fails.
    process_.reset(info.hProcess);
    KernelHandle thread(info.hThread);
    processId_ = info.dwProcessId;
    const HANDLE waits[] = {ready.get(), process_.get()};
    // The process handle is in the list so that a child exiting early ends the wait. Anything but
    // the event (index 0) counts as failure, including exit, a 30 s timeout or an error.
    if (WaitForMultipleObjects(2, waits, FALSE, 30000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the stand-in program did not show its window";
      return;
    }
    // Other windows, such as a real instance, may share the class and title, so only those owned
    // by the started process are kept; the last one found wins.
    for (HWND found = FindWindowExW(nullptr, nullptr, names.windowClass.c_str(), names.title.c_str());
         found; found = FindWindowExW(nullptr, found, names.windowClass.c_str(), names.title.c_str())) {
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner == processId_) window_ = found;
    }
  }

  ~InstanceStandIn() {
    // process_ is empty when the launch failed. The wait of up to 10 s lets the child exit before
    // the folder holding its copy is removed.
    if (process_) {
      TerminateProcess(process_.get(), 0);
      WaitForSingleObject(process_.get(), 10000);
    }
  }

  InstanceStandIn(const InstanceStandIn&) = delete;
  InstanceStandIn& operator=(const InstanceStandIn&) = delete;

  HWND window() const { return window_; }
  DWORD processId() const { return processId_; }
  // True only while the handle exists and a zero-timeout wait times out, meaning the process has
  // not ended.
  bool Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

 private:
  static int& Serial() {
    static int serial = 0;
    return serial;
  }

  ScratchFolder folder_;  // gone after the process (members end in reverse)
  KernelHandle process_;
  DWORD processId_ = 0;
  HWND window_ = nullptr;
};

}  // namespace orvane::test
