// Owns a block from GlobalAlloc, freed with GlobalFree; Lock gives its
// bytes for the scope of the returned object.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle block) { GlobalFree(block); }
};

class GlobalMemory : public UniqueHandle<GlobalMemoryTraits> {
 public:
  using UniqueHandle::UniqueHandle;
  GlobalMemory() = default;
  // A new block; empty when the allocation fails.
  GlobalMemory(UINT flags, SIZE_T size) : UniqueHandle(GlobalAlloc(flags, size)) {}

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
};

}  // namespace orvane
