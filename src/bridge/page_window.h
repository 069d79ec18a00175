// What the page's commands ask of the window that shows the page. The main
// window implements it; the bridge knows nothing more of the window.
#pragma once

#include <cstdint>

namespace orvane {

class PageWindow {
 public:
  // The page is ready: size it (in 96-DPI units), place it and show it, as
  // the one window of the program.
  virtual void Show(int width, int height, bool forceBottomRight) = 0;
  // A drag of the window by the page, following the mouse until both
  // buttons are up or the page ends it.
  virtual void BeginDrag() = 0;
  virtual void EndDrag() = 0;
  virtual void Minimize() = 0;
  // Closes the window (and so the program) once the current call is answered.
  virtual void Close() = 0;

  virtual bool IsMinimized() const = 0;
  virtual bool IsForeground() const = 0;
  // The window's handle, as the owner of dialogs the page opens; 0 when
  // there is no window.
  virtual std::uintptr_t OwnerHandle() const { return 0; }

 protected:
  ~PageWindow() = default;
};

}  // namespace orvane
