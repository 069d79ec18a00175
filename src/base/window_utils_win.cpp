/*
 * Wraps Win32 calls for screen DPI, window placement, window icons, taskbar flashing and the
 * message filter. Each placement function gathers the window's own rectangle, an area it must stay
 * in and a reference rectangle. It hands them to BottomRightPosition or CenteredPosition, then
 * moves the window with SetWindowPos without changing its size, Z-order or activation. DPI comes
 * from the screen device context through EffectiveDpi.
 */
#include "base/window_utils_win.h"

#include "base/placement.h"
#include "base/screen_dc_win.h"
#include "base/system_function_win.h"

namespace orvane {
namespace {

PixelRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

bool IsChild(HWND window) {
  return (static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & WS_CHILD) != 0;
}

// A top-level window's reference counts only when a person can see it.
bool CountsAsReference(HWND reference) {
  return reference && IsWindowVisible(reference) && !IsIconic(reference);
}

}  // namespace

SIZE GetScreenSizeIn96Dpi() {
  const int dpi = GetDpi();
  // A DPI of zero or below gives 0 by 0 instead of a division by it; at 144 DPI, a 2880-pixel-wide
  // screen reads as 2880 * 96 / 144 = 1920.
  if (dpi <= 0) return SIZE{0, 0};
  return SIZE{GetSystemMetrics(SM_CXSCREEN) * 96 / dpi, GetSystemMetrics(SM_CYSCREEN) * 96 / dpi};
}

int GetDpi() {
  const ScreenDC screen;
  // Without a screen device context, the standard 96 is returned.
  if (!screen) return 96;
  return EffectiveDpi(GetDeviceCaps(screen.get(), LOGPIXELSX), GetSystemMetrics(SM_CXSCREEN),
                      GetDeviceCaps(screen.get(), HORZRES));
}

int ScaleByDpi(int value) { return ScaleToDpi(value, GetDpi()); }

bool PlaceBottomRight(HWND window, HWND reference) {
  if (!IsWindow(window)) return false;
  const bool child = IsChild(window);
  // A child defaults to its parent as reference and a top-level window to its owner; either may
  // still be null, which the branches below handle differently.
  if (!reference) reference = child ? GetParent(window) : GetWindow(window, GW_OWNER);

  RECT own{};
  if (!GetWindowRect(window, &own)) return false;
  PixelRect area;
  PixelRect target;
  // A child's position is in its parent's client coordinates, so both client rectangles must be
  // readable or the window is not moved.
  if (child) {
    const HWND parent = GetParent(window);
    RECT client{};
    if (!parent || !GetClientRect(parent, &client)) return false;
    area = FromRect(client);
    RECT referenceClient{};
    if (!reference || !GetClientRect(reference, &referenceClient)) return false;
    // The RECT is mapped in place as its two corner points, top-left and bottom-right, from the
    // reference's client space into the parent's.
    MapWindowPoints(reference, parent, reinterpret_cast<POINT*>(&referenceClient), 2);
    target = FromRect(referenceClient);
  } else {
    // A missing, hidden or minimised reference is ignored: the monitor is then the window's own,
    // and the whole work area becomes the target.
    const bool counts = CountsAsReference(reference);
    const HMONITOR monitor = MonitorFromWindow(counts ? reference : window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
    area = FromRect(info.rcWork);
    RECT referenceRect{};
    target = counts && GetWindowRect(reference, &referenceRect) ? FromRect(referenceRect) : area;
  }
  const PixelPoint corner =
      BottomRightPosition(area, target, own.right - own.left, own.bottom - own.top);
  return SetWindowPos(window, nullptr, static_cast<int>(corner.x), static_cast<int>(corner.y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool CenterOnOwnerOrMonitor(HWND window) {
  if (!IsWindow(window)) return false;
  const HWND owner = GetWindow(window, GW_OWNER);
  // The monitor is always the window's own, even when the owner counts; only the reference
  // rectangle changes to the owner's.
  const bool ownerCounts = CountsAsReference(owner);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return false;
  RECT own{};
  RECT ownerRect{};
  if (!GetWindowRect(window, &own)) return false;
  const PixelRect area = FromRect(info.rcWork);
  const PixelRect reference =
      ownerCounts && GetWindowRect(owner, &ownerRect) ? FromRect(ownerRect) : area;
  const PixelPoint corner =
      CenteredPosition(area, reference, own.right - own.left, own.bottom - own.top);
  return SetWindowPos(window, nullptr, static_cast<int>(corner.x), static_cast<int>(corner.y), 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

// The icon is loaded at the system's size for the chosen kind and is passed to the window only
// when loading succeeded. The returned owner closes the icon when it is dropped, which is why the
// caller must keep it for as long as the window lives.
IconHandle SetWindowIcon(HWND window, int resourceId, WPARAM kind) {
  const bool big = kind == ICON_BIG;
  IconHandle icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                                GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON),
                                                GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON), LR_DEFAULTCOLOR)));
  if (icon) SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon.get()));
  return icon;
}

void StopFlashing(HWND window) {
  FLASHWINFO flash{};
  flash.cbSize = sizeof(flash);
  flash.hwnd = window;
  flash.dwFlags = FLASHW_STOP;
  FlashWindowEx(&flash);
}

void AllowMessageFromOtherLevels(UINT message) {
  using ChangeWindowMessageFilterFunction = BOOL(WINAPI*)(UINT, DWORD);
  // The filter function is looked up at run time; where the system lacks it, nothing happens and
  // no error is reported.
  if (auto allow = FindSystemFunction<ChangeWindowMessageFilterFunction>(L"User32.dll", "ChangeWindowMessageFilter")) {
    allow(message, MSGFLT_ADD);
  }
}

}  // namespace orvane
