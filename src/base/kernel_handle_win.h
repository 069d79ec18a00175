// Owns a kernel object handle (process, thread, event, mutex, file mapping...).
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  // Most creators fail with null, CreateFile and snapshots with
  // INVALID_HANDLE_VALUE: both mean "none".
  static bool IsValid(Handle handle) { return handle && handle != INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) { CloseHandle(handle); }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;

}  // namespace orvane
