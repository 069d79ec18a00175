// What the network task's tests share: the world's download server, the
// network module's builds and trace, and a suite folder of the test's own.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "campaign/net_task_win.h"
#include "support/host_path_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"
#include "support/trace_file_win.h"

namespace orvane::test {

inline constexpr wchar_t kSuiteAppPaths[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";
inline constexpr wchar_t kNetModuleTrace[] = L"VelNetBaseCalls.log";

// The download server's URL for path ("/bytes/10"), and the port that
// accepts and stays silent.
inline std::wstring HostFromEnvironment(const char* name) {
  const char* host = std::getenv(name);
  return host ? std::wstring(host, host + std::strlen(host)) : L"no-host.invalid";
}
inline std::wstring TransferUrl(const std::wstring& path) {
  return L"https://" + HostFromEnvironment("ORVANE_TRANSFER_HOST") + path;
}
inline std::wstring StallUrl() {
  return L"https://" + HostFromEnvironment("ORVANE_TRANSFER_STALL_HOST") + L"/";
}

// What the server sends for "/bytes/<n>" and "/chunked/<n>".
inline std::string PatternBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

// The server's 404 page.
inline constexpr char kNotFoundBody[] =
    "<!DOCTYPE html><html><body><h1>404</h1><p>No such download.</p></body></html>\n";

// The network module's trace lines of this process ("Load" or "InitLibs").
// The prefix reuses process ids, so a count is compared with one taken
// earlier in the same process.
inline std::size_t NetModuleCalls(const char* call) {
  return CountTraceLines(kNetModuleTrace, std::string(call) + " " + std::to_string(GetCurrentProcessId()));
}

// The suite installed in a folder of the test's own, for as long as the
// object lives: App Paths names it, and moduleVariable (a build's file)
// lies in it as VelNetBase.dll; none when moduleVariable is null.
class TestSuite {
 public:
  TestSuite(const wchar_t* name, const char* moduleVariable)
      : folder_(name), appPath_(HKEY_LOCAL_MACHINE, kSuiteAppPaths, L"Path") {
    appPath_.SetString(folder_.path());
    if (moduleVariable) PutModule(moduleVariable);
  }

  bool PutModule(const char* moduleVariable) const {
    const std::wstring module = HostPathFromEnvironment(moduleVariable);
    return CopyFileW(module.c_str(), (folder_ / L"VelNetBase.dll").c_str(), FALSE) != 0;
  }
  void Uninstall() const { appPath_.Delete(); }
  void Reinstall() const { appPath_.SetString(folder_.path()); }
  const ScratchFolder& folder() const { return folder_; }

 private:
  ScratchFolder folder_;
  ScopedRegistryValue appPath_;
};

// A task's outcome as the caller sees it, with the thread's last error.
struct Outcome {
  int status;
  DWORD lastError;
  std::string body;
  DWORD elapsedMs;
};

inline Outcome RunTask(CNetTask& task) {
  SetLastError(0xDEADBEEF);
  const ULONGLONG start = GetTickCount64();
  task.Run();
  const DWORD lastError = GetLastError();
  const auto elapsed = static_cast<DWORD>(GetTickCount64() - start);
  return {task.GetStatus(), lastError, std::string(task.GetBody(), task.GetBodyLength()), elapsed};
}

inline Outcome Fetch(const std::wstring& url) {
  CNetTask task;
  task.SetUrl(url);
  return RunTask(task);
}

}  // namespace orvane::test
