// Screen DPI, window placement, and the window's icon and taskbar flashing.
#pragma once

#include <windows.h>

#include "base/icon_handle_win.h"

namespace orvane {

// The screen's effective DPI; 96 without a screen.
int GetDpi();

// value, given at 96 DPI, scaled to the screen's DPI.
int ScaleByDpi(int value);

// The primary screen's size in 96-DPI units, as the page measures it.
SIZE GetScreenSizeIn96Dpi();

// Moves window to the bottom-right of reference (by default its parent or
// owner) inside the area it may occupy: the parent's client area for a
// child window, else the work area of the monitor. Size, Z-order and
// activation are left alone.
bool PlaceBottomRight(HWND window, HWND reference = nullptr);

// Centres window on its visible, non-minimised owner, else on the work area
// of its monitor, kept inside that work area. Size, Z-order and activation
// are left alone; without monitor information the window stays.
bool CenterOnOwnerOrMonitor(HWND window);

// Sets the program's icon resource as the window's big (ICON_BIG) or small
// (ICON_SMALL) icon, at the system's size for that kind. The window shows
// the icon; the caller keeps it until the window is gone. Empty when the
// resource cannot be loaded.
IconHandle SetWindowIcon(HWND window, int resourceId, WPARAM kind);

// Ends the flashing of the window's taskbar button.
void StopFlashing(HWND window);

// Lets message reach the process's windows from processes at another
// integrity level, where the system has the filter.
void AllowMessageFromOtherLevels(UINT message);

}  // namespace orvane
