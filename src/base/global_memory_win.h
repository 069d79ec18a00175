// Owns a block from GlobalAlloc, freed with GlobalFree; Lock gives its
// bytes for the scope of the returned object.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

class GlobalMemory {
 public:
  GlobalMemory() = default;
  GlobalMemory(UINT flags, SIZE_T size) : handle_(GlobalAlloc(flags, size)) {}
  ~GlobalMemory() { reset(); }
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  GlobalMemory(GlobalMemory&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GlobalMemory& operator=(GlobalMemory&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  HGLOBAL get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_) GlobalFree(std::exchange(handle_, nullptr));
  }

  class Lock {
   public:
    explicit Lock(HGLOBAL handle) : handle_(handle), bytes_(handle ? GlobalLock(handle) : nullptr) {}
    ~Lock() {
      if (bytes_) GlobalUnlock(handle_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void* bytes() const { return bytes_; }

   private:
    HGLOBAL handle_;
    void* bytes_;
  };

 private:
  HGLOBAL handle_ = nullptr;
};

}  // namespace orvane
