// Device contexts, one owner per way of getting one: a window's context is
// given back with ReleaseDC, a memory context of our own is deleted with
// DeleteDC (after putting back what was selected into it).
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

class WindowDC {
 public:
  explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

class MemoryDC {
 public:
  explicit MemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDC() {
    if (!dc_) return;
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  MemoryDC(MemoryDC&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
  MemoryDC& operator=(MemoryDC&&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

  // Selects a bitmap (which must outlive this context); the context's own
  // first object is put back when it is deleted.
  bool Select(HGDIOBJ object) {
    const HGDIOBJ old = SelectObject(dc_, object);
    if (!old || old == HGDI_ERROR) return false;
    if (!previous_) previous_ = old;
    return true;
  }

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace orvane
