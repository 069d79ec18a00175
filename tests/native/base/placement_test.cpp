#include "base/placement.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct PlaceCase {
  PixelRect area;
  PixelRect target;
  long width;
  long height;
  long x;
  long y;
};

class BottomRightPositionTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(BottomRightPositionTest, AlignsToTheTargetInsideTheArea) {
  const PlaceCase& c = GetParam();
  const PixelPoint p = BottomRightPosition(c.area, c.target, c.width, c.height);
  EXPECT_EQ(p.x, c.x);
  EXPECT_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BottomRightPositionTest,
    testing::Values(
        // No reference: the work area is the target.
        PlaceCase{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 400, 300, 1520, 740},
        // Larger than the work area: its top-left corner.
        PlaceCase{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 2500, 1200, 0, 0},
        // A reference window inside the area.
        PlaceCase{{0, 0, 1920, 1040}, {100, 100, 900, 700}, 400, 300, 500, 400},
        // A reference reaching past the area is cut to it.
        PlaceCase{{0, 0, 1920, 1040}, {1800, 900, 2400, 1400}, 400, 300, 1520, 740},
        // A monitor left of the primary one.
        PlaceCase{{-1280, 0, 0, 984}, {-1280, 0, 0, 984}, 400, 300, -400, 684}));

struct DpiCase {
  int logPixels;
  int screenWidth;
  int deviceWidth;
  int dpi;
};

class EffectiveDpiTest : public testing::TestWithParam<DpiCase> {};

TEST_P(EffectiveDpiTest, ScalesLogicalDpiByTheReportedWidth) {
  const DpiCase& c = GetParam();
  EXPECT_EQ(EffectiveDpi(c.logPixels, c.screenWidth, c.deviceWidth), c.dpi);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectiveDpiTest,
                         testing::Values(DpiCase{96, 1920, 1920, 96}, DpiCase{144, 2560, 2560, 144},
                                         // A DPI-unaware view of a 150% screen.
                                         DpiCase{96, 1707, 2560, 64}, DpiCase{120, 1920, 0, 120}));

TEST(ScaleToDpiTest, MultipliesBeforeDividing) {
  EXPECT_EQ(ScaleToDpi(3, 144), 4);
  EXPECT_EQ(ScaleToDpi(400, 96), 400);
  EXPECT_EQ(ScaleToDpi(400, 120), 500);
  EXPECT_EQ(ScaleToDpi(-10, 144), -15);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

struct CenterCase {
  PixelRect area;
  PixelRect reference;
  long width;
  long height;
  long x;
  long y;
};

class CenteredPositionTest : public testing::TestWithParam<CenterCase> {};

TEST_P(CenteredPositionTest, CentresInsideTheArea) {
  const CenterCase& c = GetParam();
  const PixelPoint p = CenteredPosition(c.area, c.reference, c.width, c.height);
  EXPECT_EQ(p.x, c.x);
  EXPECT_EQ(p.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CenteredPositionTest,
    testing::Values(
        // 800 x 600 at 144 DPI is 1200 x 900, centred on a 1920 x 1040 work area.
        CenterCase{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 1200, 900, 360, 70},
        // An owner near the right edge: pulled back inside.
        CenterCase{{0, 0, 1920, 1040}, {1700, 0, 1920, 200}, 600, 400, 1320, 0},
        // Larger than the area: its top-left corner.
        CenterCase{{0, 0, 1920, 1040}, {0, 0, 1920, 1040}, 2400, 1200, 0, 0},
        CenterCase{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, 400, 300, -840, 362}));

}  // namespace
}  // namespace orvane
