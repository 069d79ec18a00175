// The small window-implementation base the program's windows derive from:
// one class registration, and messages routed to the object that owns the
// window.
#pragma once

#include <windows.h>

namespace orvane {

class WindowImpl {
 public:
  WindowImpl() = default;
  virtual ~WindowImpl();
  WindowImpl(const WindowImpl&) = delete;
  WindowImpl& operator=(const WindowImpl&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  // Registers the class (once per process) and creates the window, bound to
  // this object from its first message, at place (screen pixels) or where
  // the system chooses. Null on failure.
  HWND CreateBound(const WNDCLASSEXW& windowClass, DWORD exStyle, const wchar_t* title,
                   DWORD style, HWND parent, const RECT* place = nullptr);

  // Answers a message; handled = false passes it to the default procedure.
  virtual LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                       bool& handled) = 0;
  // After WM_NCDESTROY, when the window no longer exists.
  virtual void OnFinalMessage() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

}  // namespace orvane
