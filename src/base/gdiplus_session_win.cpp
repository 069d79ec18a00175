/*
 * Starts GDI+ once for the process and uses its flat API to load a file as an image, read its raw
 * format and dispose of it. The start-up token is dropped, so nothing here shuts GDI+ down.
 */
#include "base/gdiplus_session_win.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <mutex>

namespace orvane {

bool EnsureGdiplus() {
  static std::once_flag once;
  static bool started = false;
  // Concurrent first callers wait for the single start. A failed start is remembered and never
  // retried.
  std::call_once(once, [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  });
  return started;
}

std::optional<GUID> LoadedImageFormat(const wchar_t* path) {
  if (!path || !*path || !EnsureGdiplus()) return std::nullopt;
  Gdiplus::GpImage* image = nullptr;
  if (Gdiplus::DllExports::GdipLoadImageFromFile(path, &image) != Gdiplus::Ok || !image) return std::nullopt;
  GUID format{};
  const bool known = Gdiplus::DllExports::GdipGetImageRawFormat(image, &format) == Gdiplus::Ok;
  // The image is disposed of before the format result is checked, so neither outcome leaks it.
  Gdiplus::DllExports::GdipDisposeImage(image);
  if (!known) return std::nullopt;
  return format;
}

bool LoadsAsImage(const wchar_t* path) { return LoadedImageFormat(path).has_value(); }

}  // namespace orvane
