// Owns a file search begun with FindFirstFile.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  // FindFirstFile fails with INVALID_HANDLE_VALUE.
  static bool IsValid(Handle search) { return search && search != INVALID_HANDLE_VALUE; }
  static void Close(Handle search) { FindClose(search); }
};

using FindHandle = UniqueHandle<FindHandleTraits>;

}  // namespace orvane
