/*
 * Creates, shows and paints the shadow window around its owner. Create grows the owner's rectangle
 * by the margins, makes a layered, disabled popup, takes the image and gives the owner to the
 * subclass. The owner's messages come in through MessageHook and go to the subclass, which calls
 * back Move, Hide, ShowBesideOwner or StartDeferredShow. Paint draws the image as a nine-slice
 * frame into a 32-bit DIB, keeps it in frame_ while the size holds, and pushes it with
 * UpdateLayeredWindow. ApplyFrameRegion cuts the owner's area out of the window. Move, Place,
 * Paint, Hide and Show do nothing until Create has made the window.
 */
#include "window/shadow_edge_window_win.h"

#include <new>
#include <utility>

#include "base/device_context_win.h"
#include "base/gdi_object_win.h"
#include "window/png_resource_win.h"

namespace orvane {
namespace {

PixelRect ToPixels(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The RECT holds four distances, one per side, not coordinates.
ShadowMargins ToMargins(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A 32-bit top-down bitmap whose pixels GDI+ can draw into directly, so the
// alpha it draws reaches the layered window as drawn.
GdiObject<HBITMAP> CreateCanvas(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the top row, as the GDI+ Bitmap over the
  // same bits expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return GdiObject<HBITMAP>(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

void DrawFrame(Gdiplus::Image& image, void* bits, int width, int height, const ShadowMargins& margins) {
  // Premultiplied, as the layered window takes it.
  Gdiplus::Bitmap canvas(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
  Gdiplus::Graphics graphics(&canvas);
  // Corners copy pixel for pixel and edges stretch without blurring in
  // what lies beyond their slice.
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  // Example: a 20x20 image with margins {5,3,5,7} over an 810x610 window gives columns {0,5,15,20}
  // to {0,5,805,810} and rows {0,3,13,20} to {0,3,603,610}. The 5x3 top-left corner copies
  // unscaled, and the top edge's source 5..15 stretches over 5..805.
  const NineSlicePlan plan = PlanNineSlice(static_cast<long>(image.GetWidth()),
                                           static_cast<long>(image.GetHeight()), width, height, margins);
  for (std::size_t i = 0; i < plan.count; ++i) {
    const PixelRect& from = plan.copies[i].source;
    const PixelRect& to = plan.copies[i].destination;
    const Gdiplus::Rect destination(to.left, to.top, to.right - to.left, to.bottom - to.top);
    // A step that fails leaves its part of the frame empty.
    graphics.DrawImage(&image, destination, from.left, from.top, from.right - from.left,
                       from.bottom - from.top, Gdiplus::UnitPixel);
  }
}

}  // namespace

struct CShadowEdgeWindow::Frame {
  Frame(HDC compatibleWith, GdiObject<HBITMAP> canvas, int frameWidth, int frameHeight)
      : bitmap(std::move(canvas)), dc(compatibleWith), width(frameWidth), height(frameHeight) {}
  // Declared in this order so the context lets go of the bitmap before the
  // bitmap is deleted.
  GdiObject<HBITMAP> bitmap;
  MemoryDC dc;
  int width;
  int height;
};

// Defined here, where Frame is complete, so the header's unique_ptr can hold a type it does not
// know.
void CShadowEdgeWindow::FrameDeleter::operator()(Frame* frame) const { delete frame; }

// nothrow new turns a failed allocation into a null pointer, which callers read as "none can be
// made".
ShadowEdgePtr CreateShadowEdge() { return ShadowEdgePtr(new (std::nothrow) CShadowEdgeWindow()); }

AttachedShadowEdge AttachShadowEdge(HWND owner) {
  ShadowEdgePtr edge = CreateShadowEdge();
  if (!edge) return {};
  // The loaded image is released to Create with ownsImage TRUE, so Create deletes it if it refuses
  // it. A null image makes Create return null.
  const HWND window = edge->Create(owner, nullptr, LoadPngResource(kShadowEdgeImageId).release(), TRUE);
  // On this return, edge goes out of scope and the object is released.
  if (!window) return {};
  return {std::move(edge), window};
}

// The subclass keeps this object as its OwnerFollower, so its calls land on Move, Hide,
// ShowBesideOwner and StartDeferredShow here.
CShadowEdgeWindow::CShadowEdgeWindow() : subclass_(std::make_unique<CShadowEdgeSubclass>(*this)) {}

CShadowEdgeWindow::~CShadowEdgeWindow() { DropImage(); }

void CShadowEdgeWindow::Release() { delete this; }

void CShadowEdgeWindow::DropImage() {
  if (ownsImage_) delete image_;
  image_ = nullptr;
  ownsImage_ = false;
}

HWND CShadowEdgeWindow::Create(HWND owner, const RECT* margins, Gdiplus::Image* image, BOOL ownsImage) {
  // An image handed over is ours also when it is refused (unless it is the
  // one we hold already).
  std::unique_ptr<Gdiplus::Image> refused(ownsImage && image != image_ ? image : nullptr);
  // Each return before the window exists leaves refused to delete a handed-over image. Because a
  // window that already exists refuses Create, Create succeeds at most once per object.
  if (hwnd() || !image || !image->GetWidth() || !image->GetHeight()) return nullptr;
  RECT ownerRect{};
  if (!GetWindowRect(owner, &ownerRect)) return nullptr;
  const ShadowMargins chosen = margins ? ToMargins(*margins) : kDefaultShadowMargins;
  // With the default margins, an owner at (100,100)-(900,700) gives a shadow at (95,97)-(905,707).
  const PixelRect around = ShadowRectAround(ToPixels(ownerRect), chosen);
  const RECT place{around.left, around.top, around.right, around.bottom};

  WNDCLASSEXW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kShadowEdgeClass;
  // WS_EX_LAYERED lets UpdateLayeredWindow give per-pixel alpha, WS_EX_TOOLWINDOW keeps the window
  // off the taskbar, and WS_DISABLED keeps it from taking input.
  if (!CreateBound(windowClass, WS_EX_LAYERED | WS_EX_TOOLWINDOW, kShadowEdgeTitle,
                   WS_POPUP | WS_DISABLED, owner, &place)) {
    return nullptr;
  }
  // The image is taken only once the window exists. DropImage frees any image owned before, and
  // refused.release() keeps the new one alive.
  DropImage();
  image_ = image;
  ownsImage_ = ownsImage != FALSE;
  refused.release();
  margins_ = chosen;
  subclass_->Attach(owner);
  ApplyFrameRegion();
  return hwnd();
}

LRESULT CShadowEdgeWindow::MessageHook(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*, DWORD) {
  // The owner handles every message on, whatever the shadow made of it.
  bool handled = false;
  // handled and the subclass's answer are both dropped: MessageHook always returns 0.
  subclass_->OfferOwnerMessage(message, wParam, lParam, handled);
  return 0;
}

BOOL CShadowEdgeWindow::Show(BOOL show, LPARAM) {
  if (!show) {
    Hide();
  } else if (hwnd() && OwnerVisible()) {
    Place();
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  }
  return TRUE;
}

bool CShadowEdgeWindow::OwnerVisible() const {
  const HWND owner = subclass_->owner();
  return owner && IsWindowVisible(owner);
}

void CShadowEdgeWindow::Hide() {
  // image_ is set only by a successful Create, so this also waits for one.
  if (hwnd() && image_) ShowWindow(hwnd(), SW_HIDE);
}

void CShadowEdgeWindow::StartDeferredShow() {
  // SetTimer with an ID already in use replaces that timer, so a burst of show messages gives one
  // show 20 ms after the last.
  if (hwnd()) SetTimer(hwnd(), kTimerDeferredShow, kDeferredShowMs, nullptr);
}

void CShadowEdgeWindow::Place() {
  RECT ownerRect{};
  if (!hwnd() || !GetWindowRect(subclass_->owner(), &ownerRect)) return;
  const PixelRect around = ShadowRectAround(ToPixels(ownerRect), margins_);
  SetWindowPos(hwnd(), nullptr, around.left, around.top, around.right - around.left,
               around.bottom - around.top, SWP_NOACTIVATE | SWP_NOZORDER);
  // A new size needs a new region. Paint then rebuilds the frame only if the size changed.
  ApplyFrameRegion();
  Paint();
}

void CShadowEdgeWindow::Move(const RECT& ownerRect) {
  if (!hwnd()) return;
  const PixelRect around = ShadowRectAround(ToPixels(ownerRect), margins_);
  // SWP_NOSIZE keeps frame_ and the region valid, so only the position changes.
  SetWindowPos(hwnd(), nullptr, around.left, around.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  // A layered window keeps its picture when it moves; only a picture not
  // yet shown needs the update.
  if (!frameShown_) Paint();
}

void CShadowEdgeWindow::ApplyFrameRegion() {
  RECT window{};
  if (!GetWindowRect(hwnd(), &window)) return;
  // Example: an 810x610 window with the default margins gives outer (0,0,810,610) and hole
  // (5,3,805,603). The XOR leaves the ring, and an empty hole leaves the whole window.
  const ShadowFrame frame = ShadowFrameOf(window.right - window.left, window.bottom - window.top, margins_);
  GdiObject<HRGN> band(CreateRectRgn(frame.outer.left, frame.outer.top, frame.outer.right, frame.outer.bottom));
  GdiObject<HRGN> hole(CreateRectRgn(frame.hole.left, frame.hole.top, frame.hole.right, frame.hole.bottom));
  if (!band || !hole || CombineRgn(band.get(), band.get(), hole.get(), RGN_XOR) == ERROR) return;
  // The window owns its region once it has taken it.
  if (SetWindowRgn(hwnd(), band.get(), FALSE)) band.release();
}

void CShadowEdgeWindow::Paint() {
  if (!image_ || !hwnd()) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A window with no area draws nothing and leaves frame_ as it was.
  if (width <= 0 || height <= 0) return;
  WindowDC windowDC(hwnd());
  if (!windowDC) return;
  if (!frame_ || frame_->width != width || frame_->height != height) {
    frame_.reset();
    // The new picture is not on screen yet, so Move repaints until an update succeeds.
    frameShown_ = false;
    void* bits = nullptr;
    GdiObject<HBITMAP> canvas = CreateCanvas(windowDC.get(), width, height, &bits);
    // On failure frame_ stays null, so the next Paint tries again.
    if (!canvas || !bits) return;
    std::unique_ptr<Frame, FrameDeleter> frame(new (std::nothrow) Frame(windowDC.get(), std::move(canvas), width, height));
    if (!frame || !frame->dc || !frame->dc.Select(frame->bitmap.get())) return;
    DrawFrame(*image_, bits, width, height, margins_);
    // Lets GDI finish any batched work on the section before the frame is kept and used.
    GdiFlush();
    frame_ = std::move(frame);
  }
  SIZE size{width, height};
  POINT origin{0, 0};
  // With constant alpha 255, only the bitmap's premultiplied per-pixel alpha sets the
  // transparency.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  frameShown_ = UpdateLayeredWindow(hwnd(), windowDC.get(), nullptr, &size, frame_->dc.get(), &origin, 0,
                                    &blend, ULW_ALPHA) != FALSE;
}

void CShadowEdgeWindow::OnDeferredShow() {
  // Killed first, so each StartDeferredShow fires once.
  KillTimer(hwnd(), kTimerDeferredShow);
  if (OwnerVisible() && image_) {
    Place();
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
  }
  // Runs even when the window was not shown, pushing the current frame.
  Paint();
}

LRESULT CShadowEdgeWindow::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint validate the update region so WM_PAINT stops coming; the picture
      // itself comes from UpdateLayeredWindow.
      BeginPaint(hwnd(), &paint);
      Paint();
      EndPaint(hwnd(), &paint);
      return 0;
    }
    case WM_TIMER:
      // Timers with other IDs are ignored.
      if (wParam == kTimerDeferredShow) OnDeferredShow();
      return 0;
    // The shadow lives and goes with its owner: it cannot be closed alone.
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SHOWWINDOW:
    case WM_CLOSE:
      return 0;
    default:
      handled = false;
      return 0;
  }
}

}  // namespace orvane
