#include "base/gdiplus_win.h"

namespace orvane {

bool EnsureGdiplusStarted() {
  // A function-local static: started once, even if two threads ask at once.
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;  // version 1, no callback, thread not suppressed
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

std::optional<GUID> LoadedImageFormat(const wchar_t* path) {
  if (!path || !*path || !EnsureGdiplusStarted()) return std::nullopt;
  Gdiplus::GpImage* image = nullptr;
  if (Gdiplus::DllExports::GdipLoadImageFromFile(path, &image) != Gdiplus::Ok || !image) return std::nullopt;
  GUID format{};
  const bool known = Gdiplus::DllExports::GdipGetImageRawFormat(image, &format) == Gdiplus::Ok;
  Gdiplus::DllExports::GdipDisposeImage(image);
  if (!known) return std::nullopt;
  return format;
}

bool LoadsAsImage(const wchar_t* path) { return LoadedImageFormat(path).has_value(); }

}  // namespace orvane
