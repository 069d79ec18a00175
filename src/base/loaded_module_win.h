// Loaded modules: an owner that frees its module, and the typed lookup of a
// module's exports.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

// The export name of module as a function of its real type, or null.
template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Export addresses are only usable through a cast to their real type.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Owns one reference to a loaded module and frees it when it goes, unless the
// module is kept for the life of the process (its code may still run after
// any owner would go: a hook, a runtime, a module whose objects live on).
class LoadedModule {
 public:
  LoadedModule() = default;
  explicit LoadedModule(HMODULE module) : module_(module) {}
  ~LoadedModule() { Reset(); }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  LoadedModule(LoadedModule&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  LoadedModule& operator=(LoadedModule&& other) noexcept {
    if (this != &other) {
      Reset();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }

  HMODULE get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

  template <typename Function>
  Function Export(const char* name) const {
    return ExportOf<Function>(module_, name);
  }

  void Reset() {
    if (module_) FreeLibrary(std::exchange(module_, nullptr));
  }

  // The module stays loaded until the process ends; the owner lets it go.
  HMODULE KeepForProcess() { return std::exchange(module_, nullptr); }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace orvane
