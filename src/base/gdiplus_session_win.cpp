#include "base/gdiplus_session_win.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <mutex>

namespace orvane {

bool EnsureGdiplus() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  });
  return started;
}

bool LoadsAsImage(const wchar_t* path) {
  if (!path || !*path || !EnsureGdiplus()) return false;
  Gdiplus::GpImage* image = nullptr;
  if (Gdiplus::DllExports::GdipLoadImageFromFile(path, &image) != Gdiplus::Ok || !image) return false;
  Gdiplus::DllExports::GdipDisposeImage(image);
  return true;
}

}  // namespace orvane
