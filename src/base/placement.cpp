/*
 * Pure arithmetic for placing a window inside a work area and for scaling sizes by DPI, with
 * products taken in 64 bits before dividing.
 */
#include "base/placement.h"

#include <algorithm>
#include <cstdint>

namespace orvane {

PixelPoint BottomRightPosition(const PixelRect& area, const PixelRect& target, long width,
                               long height) {
  // Example: area right 1920, target right 1900 and width 300 give left 1600; when the window is
  // wider than area, the max below keeps it at area.left.
  const long left = std::min(area.right, target.right) - width;
  const long top = std::min(area.bottom, target.bottom) - height;
  return {std::max(left, area.left), std::max(top, area.top)};
}

PixelPoint CenteredPosition(const PixelRect& area, const PixelRect& reference, long width,
                            long height) {
  long x = (reference.left + reference.right) / 2 - width / 2;
  long y = (reference.top + reference.bottom) / 2 - height / 2;
  // min comes before max, so a window larger than area ends at area's left or top edge.
  x = std::max(std::min(x, area.right - width), area.left);
  y = std::max(std::min(y, area.bottom - height), area.top);
  return {x, y};
}

int EffectiveDpi(int logPixelsX, int screenWidth, int deviceWidth) {
  if (deviceWidth <= 0) return logPixelsX;
  // Example: 96 logical DPI, 2560 reported pixels and a real width of 1920 give 128.
  return static_cast<int>(static_cast<std::int64_t>(logPixelsX) * screenWidth / deviceWidth);
}

int ScaleToDpi(int value, int dpi) {
  // Example: 10 at 144 DPI gives 1440 / 96 = 15; the 64-bit product cannot overflow int.
  return static_cast<int>(static_cast<std::int64_t>(value) * dpi / 96);
}

}  // namespace orvane
