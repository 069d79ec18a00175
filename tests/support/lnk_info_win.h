// Reads a shell link with Debian's lnkinfo, a reader independent of the
// shell that wrote it: the test runs the host program from inside Wine.
#pragma once

#include <windows.h>

#include <map>
#include <sstream>
#include <string>

#include "base/kernel_handle_win.h"
#include "base/loaded_module_win.h"
#include "base/utf_convert.h"

namespace orvane::test {

// The host path of a file in the prefix, through Wine's own mapping.
inline std::string UnixPathOf(const std::wstring& windowsPath) {
  using UnixNameFunction = char*(__cdecl*)(const wchar_t*);
  const auto toUnix = ExportOf<UnixNameFunction>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (!toUnix) return {};
  char* name = toUnix(windowsPath.c_str());
  if (!name) return {};
  std::string path = name;
  HeapFree(GetProcessHeap(), 0, name);
  return path;
}

// lnkinfo's whole report of the link, or empty when it could not run. A host
// program started from Wine hands back no process handle to wait on, so the
// report is written beside the link and renamed into place when complete.
inline std::string LnkInfoReport(const std::wstring& linkPath) {
  const std::string unixLink = UnixPathOf(linkPath);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring report = std::wstring(temp) + L"lnkinfo-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(GetTickCount()) + L".txt";
  const std::string unixReport = UnixPathOf(report);
  if (unixLink.empty() || unixReport.empty()) return {};
  DeleteFileW(report.c_str());
  std::wstring command = L"bash -c \"/usr/bin/lnkinfo \\\"$1\\\" > \\\"$2.part\\\" 2>&1; /bin/mv \\\"$2.part\\\" \\\"$2\\\"\" lnk \"" +
                         Utf8ToWide(unixLink) + L"\" \"" + Utf8ToWide(unixReport) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(L"Z:\\bin\\bash", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return {};
  }
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  for (int round = 0; round < 200 && GetFileAttributesW(report.c_str()) == INVALID_FILE_ATTRIBUTES; ++round) {
    Sleep(50);
  }
  std::string text;
  {
    const KernelHandle file(CreateFileW(report.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char buffer[4096];
    DWORD read = 0;
    while (file && ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
  }
  DeleteFileW(report.c_str());
  return text;
}

// "Key : value" lines of the report (the first of each key), in UTF-8.
inline std::map<std::string, std::string> LnkInfoFields(const std::wstring& linkPath) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(LnkInfoReport(linkPath));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "\tKey\t\t: value"
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(colon + 2);
    value.erase(0, value.find_first_not_of(" \t"));
    fields.emplace(key, value);
  }
  return fields;
}

}  // namespace orvane::test
