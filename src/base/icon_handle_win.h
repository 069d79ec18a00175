// Owns an icon made by LoadImage or CreateIcon (not a shared one).
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

struct IconHandleTraits {
  using Handle = HICON;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle icon) { DestroyIcon(icon); }
};

using IconHandle = UniqueHandle<IconHandleTraits>;

}  // namespace orvane
