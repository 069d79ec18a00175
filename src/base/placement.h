// Window-placement arithmetic.
#pragma once

namespace orvane {

struct PixelRect {
  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
};

struct PixelPoint {
  long x = 0;
  long y = 0;
};

// Top-left corner for a width x height window aligned to the bottom-right of
// target, kept inside area: pushed up and left to fit, never beyond area's
// top-left corner.
PixelPoint BottomRightPosition(const PixelRect& area, const PixelRect& target, long width,
                               long height);

// Top-left corner for a width x height window centred on reference, pulled
// back inside area: right and bottom edges first, then never beyond its
// left and top edges.
PixelPoint CenteredPosition(const PixelRect& area, const PixelRect& reference, long width,
                            long height);

// The effective DPI from the screen's logical pixels per inch, its width in
// pixels as the system reports it and the device's real width. A device
// that reports no width counts as unscaled.
int EffectiveDpi(int logPixelsX, int screenWidth, int deviceWidth);

// value scaled from 96 DPI to dpi, multiplication first.
int ScaleToDpi(int value, int dpi);

}  // namespace orvane
