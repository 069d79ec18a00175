// The browser's windows inside the application's window: the host window
// (what GetHostWindow answers; it takes the keyboard) and, filling it, the
// render widget of class "Chrome_RenderWidgetHostHWND", which shows the
// page's latest screencast frame and takes the mouse.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include <json/json.h>

#include "frame_image_win.h"

namespace orvane::velbrow {

inline constexpr wchar_t kHostWindowClass[] = L"VelbrowBrowserHost";
inline constexpr wchar_t kRenderWidgetClass[] = L"Chrome_RenderWidgetHostHWND";

// What the view hears from the person and its parent, on the UI thread.
class ViewListener {
 public:
  virtual void OnMouseInput(const Json::Value& event) = 0;
  virtual void OnKeyInput(const Json::Value& event) = 0;
  virtual void OnViewResized(int width, int height) = 0;
  virtual void OnViewTimer(UINT_PTR id) = 0;

 protected:
  ~ViewListener() = default;
};

class BrowserView {
 public:
  explicit BrowserView(ViewListener& listener) : listener_(listener) {}
  ~BrowserView();
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;

  // Makes both windows as children of parent, filling its client area.
  bool Create(HWND parent);

  HWND host() const { return host_; }
  HWND widget() const { return widget_.load(); }

  // A new frame to show; safe from any thread.
  void ShowFrame(std::shared_ptr<const FrameImage> frame);

  // The widget's client size (0 x 0 before it exists).
  SIZE WidgetSize() const;

 private:
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WidgetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HWND window);

  ViewListener& listener_;
  HWND host_ = nullptr;
  std::atomic<HWND> widget_{nullptr};
  mutable std::mutex frameLock_;
  std::shared_ptr<const FrameImage> frame_;
};

}  // namespace orvane::velbrow
