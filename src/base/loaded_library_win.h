// Owns a reference on a loaded library: FreeLibrary when it ends.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  explicit LoadedLibrary(HMODULE module) : module_(module) {}
  ~LoadedLibrary() { reset(); }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  LoadedLibrary(LoadedLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept {
    if (this != &other) {
      reset();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }

  HMODULE get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }
  // Keeps the library loaded for the rest of the process.
  HMODULE release() { return std::exchange(module_, nullptr); }
  void reset() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }

  // An export as the function type it has.
  template <typename Function>
  Function Export(const char* name) const {
    return module_ ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name))) : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace orvane
