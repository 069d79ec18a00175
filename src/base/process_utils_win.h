// Privileges, processes started as the desktop user, and process image paths.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// Enables a privilege in the process's token; true also when the token does
// not hold it (the adjustment itself succeeded).
bool EnablePrivilege(const wchar_t* name);

// CreateProcessAsUserW with the desktop shell's token, so a program started
// from an elevated or service context runs as the person at the desktop.
// The caller owns the handles in processInfo.
bool RunAsDesktopUser(const wchar_t* applicationName, wchar_t* commandLine,
                      STARTUPINFOW* startupInfo, PROCESS_INFORMATION* processInfo);

// The image path of a process as a drive path in upper case ("C:\...").
// buffer receives at most capacity characters; capacity below 100 fails.
bool GetProcessImagePath(DWORD processId, wchar_t* buffer, std::size_t capacity);

// When a process started (its creation time, in 100 ns units since 1601);
// nothing when the process cannot be opened or asked.
std::optional<std::uint64_t> GetProcessStartTime(DWORD processId);

// Replaces the NT device at the front of path by its drive letter.
bool DeviceToDrivePath(std::wstring& path);

}  // namespace orvane
