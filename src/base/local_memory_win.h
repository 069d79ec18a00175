// Owns memory that the system allocated with LocalAlloc for the caller.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

template <typename Pointer>
class LocalMemory {
 public:
  explicit LocalMemory(Pointer pointer = nullptr) : pointer_(pointer) {}
  ~LocalMemory() { reset(); }
  LocalMemory(const LocalMemory&) = delete;
  LocalMemory& operator=(const LocalMemory&) = delete;
  LocalMemory(LocalMemory&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  LocalMemory& operator=(LocalMemory&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  Pointer get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void reset() {
    if (pointer_) LocalFree(static_cast<HLOCAL>(pointer_));
    pointer_ = nullptr;
  }

 private:
  Pointer pointer_;
};

}  // namespace orvane
