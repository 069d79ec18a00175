// The screen's device context for the scope of this object.
#pragma once

#include <windows.h>

#include "base/unique_handle.h"

namespace orvane {

struct ScreenDCTraits {
  using Handle = HDC;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle dc) { ReleaseDC(nullptr, dc); }
};

class ScreenDC : public UniqueHandle<ScreenDCTraits> {
 public:
  ScreenDC() : UniqueHandle(GetDC(nullptr)) {}
};

}  // namespace orvane
