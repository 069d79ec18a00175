// Owns memory that the system allocated with LocalAlloc for the caller.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

template <typename Pointer>
struct LocalMemoryTraits {
  using Handle = Pointer;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle pointer) { LocalFree(static_cast<HLOCAL>(pointer)); }
};

template <typename Pointer>
using LocalMemory = UniqueHandle<LocalMemoryTraits<Pointer>>;

}  // namespace orvane
