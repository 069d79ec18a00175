// GDI+ for the program: its headers in the order they need, and the one
// start-up the process makes. GDI+ stays started until the process ends,
// so images handed around never outlive it.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <optional>

namespace orvane {

// Starts GDI+ on the first call (version 1, no event callback, its own
// background thread); later calls answer whether that start worked.
bool EnsureGdiplusStarted();

// The raw format of the image the file at path loads as (PNG, JPEG, GIF,
// BMP, icon...); nothing when it is no image GDI+ can load.
std::optional<GUID> LoadedImageFormat(const wchar_t* path);

// True when the file at path loads as an image.
bool LoadsAsImage(const wchar_t* path);

}  // namespace orvane
