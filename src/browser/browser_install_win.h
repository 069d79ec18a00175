// Finding the maker's browser (Velbrow 6) installed for the desktop user.
#pragma once

#include <string>

namespace orvane {

// The browser's installer, "<install folder>\<version>\Installer\setup.exe",
// as the registry records it for the desktop user; empty when not installed.
std::wstring FindBrowserSetup();

// The install folder's executables (not tested to exist), or empty.
std::wstring GetBrowserExePath();
std::wstring GetBrowserCorePath();

// "<install folder>\<version>\name" and "<install folder>\name", or empty.
std::wstring VersionFolderFile(const std::wstring& name);
std::wstring AppFolderFile(const std::wstring& name);

// The browser executable or its core executable exists.
bool IsBrowserInstalled();

// The file's version from its version resource, "a.b.c.d"; empty without one.
std::wstring ReadFileVersionText(const std::wstring& path);

// The desktop user's SID text when this process runs as SYSTEM in the
// desktop's session; empty otherwise. Computed once.
const std::wstring& DesktopUserSid();

}  // namespace orvane
