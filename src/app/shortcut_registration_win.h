#pragma once

#include <string>

namespace orvane {

// The desktop shortcut's full path: the user's desktop, "VelOrvane", ".lnk".
// Empty when the desktop folder is unknown.
std::wstring DesktopShortcutPath();

// When the desktop shortcut exists, records where the running program lives
// (HKCU "SOFTWARE\Orvane", value "Path"), so the suite can find it.
void RegisterShortcutPath();

}  // namespace orvane
