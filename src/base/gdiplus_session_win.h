// GDI+ started for the rest of the process on first use: images are loaded
// on the window's thread from then on, and GDI+ must not be shut down while
// any image may still be in use.
#pragma once

namespace orvane {

// True when GDI+ runs in this process.
bool EnsureGdiplus();

// True when the file at path loads as an image (PNG, JPEG, GIF, BMP, icon...).
bool LoadsAsImage(const wchar_t* path);

}  // namespace orvane
