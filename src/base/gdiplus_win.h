// GDI+ for the program: its headers in the order they need, and the one
// start-up the process makes. GDI+ stays started until the process ends,
// so images handed around never outlive it.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace orvane {

// Starts GDI+ on the first call (version 1, no event callback, its own
// background thread); later calls answer whether that start worked.
bool EnsureGdiplusStarted();

}  // namespace orvane
