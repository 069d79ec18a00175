// GDI+ started for the rest of the process on first use: images are loaded
// on the window's thread from then on, and GDI+ must not be shut down while
// any image may still be in use.
#pragma once

#include <windows.h>

#include <optional>

namespace orvane {

// True when GDI+ runs in this process.
bool EnsureGdiplus();

// The raw format of the image the file at path loads as (PNG, JPEG, GIF,
// BMP, icon...); nothing when it is no image GDI+ can load.
std::optional<GUID> LoadedImageFormat(const wchar_t* path);

// True when the file at path loads as an image.
bool LoadsAsImage(const wchar_t* path);

}  // namespace orvane
