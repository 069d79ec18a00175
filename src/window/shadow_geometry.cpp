#include "window/shadow_geometry.h"

#include <algorithm>

namespace orvane {
namespace {

bool IsEmpty(const PixelRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// The three spans of one axis, in image and in window: the leading border,
// the stretched middle and the trailing border.
struct AxisSpans {
  std::array<long, 4> source{};
  std::array<long, 4> destination{};
};

AxisSpans SplitAxis(long imageLength, long windowLength, long leading, long trailing) {
  const long sourceLead = std::clamp(leading, 0L, imageLength);
  const long sourceTrail = std::clamp(imageLength - trailing, sourceLead, imageLength);
  const long leadWidth = sourceLead;
  const long trailWidth = imageLength - sourceTrail;
  // Corners keep their size; a window narrower than both corners squeezes
  // the trailing one rather than letting the two overlap.
  const long destinationLead = std::min(leadWidth, windowLength);
  const long destinationTrail = std::max(destinationLead, windowLength - trailWidth);
  return {{0, sourceLead, sourceTrail, imageLength}, {0, destinationLead, destinationTrail, windowLength}};
}

}  // namespace

PixelRect ShadowRectAround(const PixelRect& owner, const ShadowMargins& margins) {
  return {owner.left - margins.left, owner.top - margins.top, owner.right + margins.right,
          owner.bottom + margins.bottom};
}

ShadowFrame ShadowFrameOf(long width, long height, const ShadowMargins& margins) {
  ShadowFrame frame{{0, 0, width, height},
                    {margins.left, margins.top, width - margins.right, height - margins.bottom}};
  if (IsEmpty(frame.hole)) frame.hole = {};
  return frame;
}

NineSlicePlan PlanNineSlice(long imageWidth, long imageHeight, long width, long height,
                            const ShadowMargins& margins) {
  NineSlicePlan plan;
  if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0) return plan;
  const AxisSpans columns = SplitAxis(imageWidth, width, margins.left, margins.right);
  const AxisSpans rows = SplitAxis(imageHeight, height, margins.top, margins.bottom);
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      if (row == 1 && column == 1) continue;  // the owner covers the centre
      const SliceCopy copy{
          {columns.source[column], rows.source[row], columns.source[column + 1], rows.source[row + 1]},
          {columns.destination[column], rows.destination[row], columns.destination[column + 1],
           rows.destination[row + 1]}};
      if (IsEmpty(copy.source) || IsEmpty(copy.destination)) continue;
      plan.copies[plan.count++] = copy;
    }
  }
  return plan;
}

}  // namespace orvane
