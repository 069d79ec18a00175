// Where the engine lives and how Windows paths of the prefix map to the
// host's: the world's installer records the engine (Debian's chromium) under
// the browser's key, and Wine's kernel32 maps paths both ways.
#pragma once

#include <string>

namespace orvane::velbrow {

// HKCU key and value holding the engine's host path, e.g. "/usr/bin/chromium".
inline constexpr wchar_t kEngineKey[] = L"Software\\Vel\\Velbrow6\\Engine";
inline constexpr wchar_t kEngineValue[] = L"Path";

// The engine's host path as recorded, or empty when none is.
std::string EnginePath();

// "C:\users\x\Temp\y" -> "/work/.../drive_c/users/x/Temp/y"; empty when
// the path cannot be mapped (not under Wine).
std::string HostPathOf(const std::wstring& windowsPath);

// "/bin/bash" -> "Z:\bin\bash"; empty when it cannot be mapped.
std::wstring WindowsPathOf(const std::string& hostPath);

// The switch that marks the engine-owning child process.
inline constexpr wchar_t kEngineOwnerSwitch[] = L"--type=engine-host";

}  // namespace orvane::velbrow
