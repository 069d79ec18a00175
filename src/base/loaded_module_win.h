// Loaded modules: an owner that frees its module, and the typed lookup of a
// module's exports.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

// The export name of module as a function of its real type, or null.
template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // Export addresses are only usable through a cast to their real type.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

struct LoadedModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle module) { FreeLibrary(module); }
};

// Owns one reference to a loaded module and frees it when it goes. A module
// kept for the life of the process (its code may still run after any owner
// would go: a hook, a runtime, a module whose objects live on) is released.
using LoadedModule = UniqueHandle<LoadedModuleTraits>;

}  // namespace orvane
