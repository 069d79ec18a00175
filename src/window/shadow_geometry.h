// Where the shadow edge sits and what it draws: the shadow's rectangle from
// its owner's, the band of the owner's frame it may cover, and the nine-slice
// copies of the shadow image into that band.
#pragma once

#include <array>
#include <cstddef>

#include "base/placement.h"

namespace orvane {

// How far the shadow reaches beyond its owner on each side, in pixels; also
// the widths of the image's border bands.
struct ShadowMargins {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
};

// The shadow the main window wears (not scaled by DPI: the image is not).
inline constexpr ShadowMargins kDefaultShadowMargins{5, 3, 5, 7};

// The owner's window rectangle grown by the margins.
PixelRect ShadowRectAround(const PixelRect& owner, const ShadowMargins& margins);

// The shadow window's shape in its own coordinates: the whole window less
// the hole where its owner is. A window too small to leave a hole between
// the margins has none (an empty hole), rather than one cut elsewhere.
struct ShadowFrame {
  PixelRect outer;
  PixelRect hole;
};
ShadowFrame ShadowFrameOf(long width, long height, const ShadowMargins& margins);

// One copy of part of the image to part of the window, stretched when the
// two differ in size.
struct SliceCopy {
  PixelRect source;
  PixelRect destination;
};

// The image laid as a frame over a width x height window: the four corners
// copied unscaled to the window's corners, the edges stretched between them,
// the centre left out. Slice lines are the margins, held inside the image;
// copies with nothing to take or nowhere to go are left out.
struct NineSlicePlan {
  std::array<SliceCopy, 8> copies{};
  std::size_t count = 0;
};
NineSlicePlan PlanNineSlice(long imageWidth, long imageHeight, long width, long height,
                            const ShadowMargins& margins);

}  // namespace orvane
