// Owns one GDI object (a region, a bitmap, a brush), deleted with
// DeleteObject.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

template <typename Object>
struct GdiObjectTraits {
  using Handle = Object;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle object) { DeleteObject(object); }
};

// release() hands the object to a new owner (a window that takes its region).
template <typename Object>
using GdiObject = UniqueHandle<GdiObjectTraits<Object>>;

}  // namespace orvane
