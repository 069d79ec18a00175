/*
 * Binds Win32 windows to C++ objects: CreateBound registers the class with the shared WindowProc
 * and passes this object as the creation parameter, and WindowProc stores it in the window's user
 * data at WM_NCCREATE and forwards each later message to ProcessWindowMessage. At WM_NCDESTROY the
 * binding is cleared before OnFinalMessage, so no message reaches the object afterwards.
 */
#include "window/window_impl_win.h"

namespace orvane {

WindowImpl::~WindowImpl() {
  if (hwnd_ && IsWindow(hwnd_)) {
    // Unbound first, so the destroy messages reach only the default procedure, not a
    // half-destroyed object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

HWND WindowImpl::CreateBound(const WNDCLASSEXW& windowClass, DWORD exStyle, const wchar_t* title,
                             DWORD style, HWND parent, const RECT* place) {
  WNDCLASSEXW registered = windowClass;
  registered.cbSize = sizeof(registered);
  registered.lpfnWndProc = &WindowImpl::WindowProc;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // A class already registered is reused as it stands.
  if (!GetClassInfoExW(registered.hInstance, registered.lpszClassName, &existing) &&
      !RegisterClassExW(&registered)) {
    return nullptr;
  }
  const RECT chosen{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  // Turns the caller's rectangle into origin and size: 100, 50, 500, 350 gives x 100, y 50, width
  // 400, height 300.
  const RECT at = place ? RECT{place->left, place->top, place->right - place->left,
                               place->bottom - place->top}
                        : chosen;
  return CreateWindowExW(exStyle, registered.lpszClassName, title, style, at.left, at.top,
                         at.right, at.bottom, parent, nullptr, registered.hInstance, this);
}

LRESULT CALLBACK WindowImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<WindowImpl*>(create->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE find no object yet.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  bool handled = true;
  const LRESULT result = self->ProcessWindowMessage(message, wParam, lParam, handled);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->OnFinalMessage();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orvane
