// Owns a file search begun with FindFirstFile.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

class FindHandle {
 public:
  FindHandle() = default;
  explicit FindHandle(HANDLE search) : search_(search == INVALID_HANDLE_VALUE ? nullptr : search) {}
  ~FindHandle() { reset(); }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  FindHandle(FindHandle&& other) noexcept : search_(std::exchange(other.search_, nullptr)) {}
  FindHandle& operator=(FindHandle&& other) noexcept {
    if (this != &other) {
      reset();
      search_ = std::exchange(other.search_, nullptr);
    }
    return *this;
  }

  HANDLE get() const { return search_; }
  explicit operator bool() const { return search_ != nullptr; }
  void reset() {
    if (search_) FindClose(std::exchange(search_, nullptr));
  }

 private:
  HANDLE search_ = nullptr;
};

}  // namespace orvane
