// Owns one GDI object (a region, a bitmap, a brush), deleted with
// DeleteObject.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

template <typename Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle handle = nullptr) : handle_(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Hands the object to a new owner (a window that takes its region).
  Handle release() { return std::exchange(handle_, nullptr); }
  void reset() {
    if (handle_) DeleteObject(std::exchange(handle_, nullptr));
  }

 private:
  Handle handle_;
};

}  // namespace orvane
