// The shadow edge's window: layered, disabled, owned by the main window and
// a few pixels larger on each side, painted with the shadow image as a
// nine-slice frame with per-pixel alpha.
#pragma once

#include <windows.h>

#include <memory>

#include "base/gdiplus_win.h"
#include "window/shadow_edge_subclass_win.h"
#include "window/shadow_edge_win.h"
#include "window/shadow_geometry.h"
#include "window/window_impl_win.h"

namespace orvane {

inline constexpr wchar_t kShadowEdgeTitle[] = L"ShadowEdge";
inline constexpr wchar_t kShadowEdgeClass[] = L"Orvane:ShadowEdge";
inline constexpr UINT_PTR kTimerDeferredShow = 10000;
inline constexpr UINT kDeferredShowMs = 20;

class CShadowEdgeWindow final : public WindowImpl, public IShadowEdge, public OwnerFollower {
 public:
  CShadowEdgeWindow();
  ~CShadowEdgeWindow() override;

  void Release() override;
  HWND Create(HWND owner, const RECT* margins, Gdiplus::Image* image, BOOL ownsImage) override;
  LRESULT MessageHook(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                      DWORD messageMapId) override;
  BOOL Show(BOOL show, LPARAM unused) override;

  void Place();
  void Paint();

  // OwnerFollower
  void Move(const RECT& ownerRect) override;
  void Hide() override;
  void ShowBesideOwner() override { Show(TRUE, 0); }
  void StartDeferredShow() override;

 protected:
  LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  // The frame as last drawn, kept while the window keeps its size: a move
  // shows the same picture in a new place.
  struct Frame;
  struct FrameDeleter {
    void operator()(Frame* frame) const;
  };

  bool OwnerVisible() const;
  void ApplyFrameRegion();
  void OnDeferredShow();
  void DropImage();

  bool ownsImage_ = false;
  Gdiplus::Image* image_ = nullptr;
  ShadowMargins margins_ = kDefaultShadowMargins;
  std::unique_ptr<CShadowEdgeSubclass> subclass_;
  std::unique_ptr<Frame, FrameDeleter> frame_;
  // The window shows frame_ already: a move carries the picture along.
  bool frameShown_ = false;
};

}  // namespace orvane
