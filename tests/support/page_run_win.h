// Orvane.exe started on the tests' start page: what the page does is chosen
// by the "case" it is given through /ExtParam=, and it reports what it saw
// to the test site, tagged with the run's unique name.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/host_path_win.h"

namespace orvane::test {

inline std::wstring ReportsPath() { return HostPathFromEnvironment("ORVANE_SITE_REPORTS"); }

// The page's report lines of one run.
inline std::vector<std::string> ReportsOf(const std::string& run) {
  std::ifstream reports{std::filesystem::path(ReportsPath())};
  std::vector<std::string> lines;
  const std::string tag = "{\"run\":\"" + run + "\"";
  for (std::string line; std::getline(reports, line);) {
    if (line.rfind(tag, 0) == 0) lines.push_back(line);
  }
  return lines;
}

inline std::string UniqueRun() {
  static int serial = 0;
  return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) + "-" +
         std::to_string(++serial);
}

struct Program {
  PROCESS_INFORMATION info{};
  std::string run;

  ~Program() {
    if (info.hProcess) {
      if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 1);
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
    }
  }

  // The main window of this process: class "VelOrvane", title "Orvane".
  HWND Window() const {
    for (HWND window = FindWindowExW(nullptr, nullptr, L"VelOrvane", L"Orvane"); window;
         window = FindWindowExW(nullptr, window, L"VelOrvane", L"Orvane")) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == info.dwProcessId) return window;
    }
    return nullptr;
  }

  std::optional<DWORD> WaitForExit(DWORD timeoutMs) const {
    if (WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

  // Waits for the page's report of event; the whole line, or empty.
  std::string WaitForReport(const std::string& event, DWORD timeoutMs = 60000) const {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < deadline) {
      for (const std::string& line : ReportsOf(run)) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) return line;
      }
      if (WaitForSingleObject(info.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    for (const std::string& line : ReportsOf(run)) {
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos) return line;
    }
    return {};
  }
};

inline std::unique_ptr<Program> Start(const std::string& scenario, const std::wstring& extra = L"") {
  auto program = std::make_unique<Program>();
  program->run = UniqueRun();
  const std::wstring exe = HostPathFromEnvironment("ORVANE_EXE");
  std::wstring commandLine = L"\"" + exe + L"\" /ExtParam=&case=" +
                             std::wstring(scenario.begin(), scenario.end()) + L"&run=" +
                             std::wstring(program->run.begin(), program->run.end()) + extra;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  EXPECT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &program->info));
  return program;
}

}  // namespace orvane::test
