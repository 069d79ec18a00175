// The main window's drop shadow: a separate layered window around it that
// follows the owner from the owner's own messages.
#pragma once

#include <windows.h>

#include <memory>

#include "base/gdiplus_win.h"

namespace orvane {

// The program's shadow image: a "PNG" resource whose border bands are the
// default margins.
inline constexpr int kShadowEdgeImageId = 204;

class IShadowEdge {
 public:
  // Destroys the object.
  virtual void Release() = 0;
  // Makes the shadow window around owner; margins null means the defaults.
  // With ownsImage the image is the shadow's from here on, also when it is
  // refused. Null when the window exists already, the image is missing or
  // has no size, or no window can be made.
  virtual HWND Create(HWND owner, const RECT* margins, Gdiplus::Image* image, BOOL ownsImage) = 0;
  // Shows the shadow one of its owner's messages; the owner handles the
  // message on as if the shadow were not there. Always 0; result is not
  // written.
  virtual LRESULT MessageHook(HWND owner, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result, DWORD messageMapId) = 0;
  // Hides the shadow, or places and shows it beside a visible owner. Always 1.
  virtual BOOL Show(BOOL show, LPARAM unused) = 0;

 protected:
  ~IShadowEdge() = default;
};

struct ShadowEdgeRelease {
  void operator()(IShadowEdge* edge) const { edge->Release(); }
};
using ShadowEdgePtr = std::unique_ptr<IShadowEdge, ShadowEdgeRelease>;

// A new shadow edge, or null when none can be made.
ShadowEdgePtr CreateShadowEdge();

// The program's shadow around owner, drawn from its image resource; both
// empty when the image or the window cannot be had.
struct AttachedShadowEdge {
  ShadowEdgePtr edge;
  HWND window = nullptr;
};
AttachedShadowEdge AttachShadowEdge(HWND owner);

}  // namespace orvane
