/*
 * Shows a page in two child windows. The host window takes the focus, the keyboard, size and timer
 * messages; the render widget inside it paints the latest frame and turns mouse messages into
 * events. Both windows keep the BrowserView pointer in GWLP_USERDATA. It is cleared on
 * WM_NCDESTROY and in the destructor, so later messages fall through to DefWindowProcW. ShowFrame
 * swaps the frame under frameLock_, and Paint copies it under the same lock. Together with the
 * atomic widget_, this lets frames arrive while the UI thread paints.
 */
#include "browser_view_win.h"

#include <windowsx.h>

#include <utility>

#include "input_events_win.h"

namespace orvane::velbrow {
namespace {

// Passing the address of this function finds the module that holds this code. The unchanged
// reference count means the handle needs no release.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, UINT style) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  // The class's hInstance must match the one passed to CreateWindowExW, so both come from
  // ThisModule.
  windowClass.hInstance = ThisModule();
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
}

// Returns null before Create sets the pointer and after it has been cleared. Both procedures then
// hand the message to DefWindowProcW.
BrowserView* ViewOf(HWND window) {
  return reinterpret_cast<BrowserView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

BrowserView::~BrowserView() {
  // exchange takes the widget out atomically, so a ShowFrame after this point finds nothing to
  // invalidate.
  HWND widget = widget_.exchange(nullptr);
  if (widget && IsWindow(widget)) SetWindowLongPtrW(widget, GWLP_USERDATA, 0);
  // The pointers are cleared before DestroyWindow, so the WM_NCDESTROY of the host and of its
  // child widget find no view and do not write into this object while it is being destroyed.
  if (host_ && IsWindow(host_)) {
    SetWindowLongPtrW(host_, GWLP_USERDATA, 0);
    DestroyWindow(host_);
  }
}

bool BrowserView::Create(HWND parent) {
  RegisterClassOnce(kHostWindowClass, &BrowserView::HostProc, 0);
  RegisterClassOnce(kRenderWidgetClass, &BrowserView::WidgetProc, CS_DBLCLKS);
  RECT area{};
  if (!IsWindow(parent) || !GetClientRect(parent, &area)) return false;
  host_ = CreateWindowExW(0, kHostWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0,
                          area.right, area.bottom, parent, nullptr, ThisModule(), nullptr);
  if (!host_) return false;
  // The pointer is set only after creation, so messages sent during CreateWindowExW go to
  // DefWindowProcW.
  SetWindowLongPtrW(host_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  HWND widget = CreateWindowExW(0, kRenderWidgetClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                                area.bottom, host_, nullptr, ThisModule(), nullptr);
  // If this fails, host_ stays alive and the destructor destroys it.
  if (!widget) return false;
  SetWindowLongPtrW(widget, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // widget_ is published only once the widget's pointer is set, so ShowFrame invalidates only a
  // widget that is ready.
  widget_ = widget;
  return true;
}

void BrowserView::ShowFrame(std::shared_ptr<const FrameImage> frame) {
  {
    const std::lock_guard<std::mutex> lock(frameLock_);
    frame_ = std::move(frame);
  }
  // FALSE skips erasing, so the old frame stays until Paint draws the new one.
  if (HWND widget = widget_.load()) InvalidateRect(widget, nullptr, FALSE);
}

SIZE BrowserView::WidgetSize() const {
  RECT area{};
  HWND widget = widget_.load();
  if (!widget || !GetClientRect(widget, &area)) return SIZE{0, 0};
  return SIZE{area.right, area.bottom};
}

void BrowserView::Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT area{};
  GetClientRect(window, &area);
  std::shared_ptr<const FrameImage> frame;
  {
    const std::lock_guard<std::mutex> lock(frameLock_);
    // Holding a copy of the shared pointer keeps this frame alive even if ShowFrame replaces it
    // while drawing runs outside the lock.
    frame = frame_;
  }
  if (frame && frame->width > 0 && frame->height > 0) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = frame->width;
    // The negative height makes the bitmap top-down.
    info.bmiHeader.biHeight = -frame->height;  // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row is width*4 bytes with no padding, so a width of 800 gives rows of 3200
    // bytes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The page is laid out at the widget's size, so frames map one to one
    // and are copied as they are (the UI thread paints while page calls
    // wait); a frame of another size (during a resize) is stretched to fit.
    if (frame->width == area.right && frame->height == area.bottom) {
      SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(frame->width), static_cast<DWORD>(frame->height), 0, 0, 0,
                        static_cast<UINT>(frame->height), frame->pixels.data(), &info, DIB_RGB_COLORS);
    } else {
      SetStretchBltMode(dc, HALFTONE);
      StretchDIBits(dc, 0, 0, area.right, area.bottom, 0, 0, frame->width, frame->height, frame->pixels.data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
    }
  } else {
    // White is painted until a frame of nonzero size arrives.
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK BrowserView::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BrowserView* view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: {
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if (HWND widget = view->widget_.load()) MoveWindow(widget, 0, 0, width, height, TRUE);
      // This runs after the widget has been moved, so WidgetSize already reports the new size.
      view->listener_.OnViewResized(width, height);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
      // When no event results, the message is still taken here and not passed on.
      if (const std::optional<Json::Value> event = KeyEventFor(message, wParam, lParam)) {
        view->listener_.OnKeyInput(*event);
      }
      // System keys still reach the default handling (Alt+F4 and menus).
      if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) break;
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel goes to the focus, which is this window; the page is under the widget.
      if (HWND widget = view->widget_.load()) return WidgetProc(widget, message, wParam, lParam);
      return 0;
    case WM_TIMER:
      view->listener_.OnViewTimer(wParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // host_ is cleared so the destructor does not destroy the window a second time.
      view->host_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK BrowserView::WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BrowserView* view = ViewOf(window);
  if (!view) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      view->Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The keyboard follows the click into the page.
      if (view->host_) SetFocus(view->host_);
      // Capture keeps moves and releases coming after the pointer leaves the widget.
      SetCapture(window);
      [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) {
        // Capture ends only when no button is still held, so releasing the left button while the
        // right is down keeps it.
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
      }
      if (const std::optional<Json::Value> event =
              MouseEventFor(message, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
        view->listener_.OnMouseInput(*event);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Wheel messages carry screen coordinates, unlike the other mouse messages.
      ScreenToClient(window, &point);
      if (const std::optional<Json::Value> event = MouseEventFor(message, wParam, point.x, point.y)) {
        view->listener_.OnMouseInput(*event);
      }
      return 0;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // widget_ is cleared so ShowFrame and WidgetSize stop using the destroyed window.
      view->widget_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orvane::velbrow
