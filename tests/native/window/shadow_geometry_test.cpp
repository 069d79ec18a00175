/*
 * Checks the geometry of a window's drop shadow. ShadowRectAround grows the owner's rectangle by
 * margins into the shadow window's rectangle. ShadowFrameOf gives that window's outer rectangle
 * and the hole the owner covers. PlanNineSlice lays a shadow image over the window as corners and
 * stretched edges, with no centre piece. The two operators let gtest compare and print PixelRect.
 */
#include "window/shadow_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace orvane {

// Declared in orvane beside PixelRect so that EXPECT_EQ finds it by argument-dependent lookup.
bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Failure messages show a rectangle as (left,top)-(right,bottom).
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// The product's own margins, shared by every row that does not give its own.
constexpr ShadowMargins kMain = kDefaultShadowMargins;

struct AroundCase {
  PixelRect owner;
  ShadowMargins margins;
  PixelRect shadow;
};

class ShadowRectTest : public testing::TestWithParam<AroundCase> {};

// Left and top move out by their margins, and right and bottom by theirs. {10,20,30,40} with
// {1,2,3,4} gives 10-1=9, 20-2=18, 30+3=33 and 40+4=44, so margins run left, top, right, bottom.
// Results may be negative.
TEST_P(ShadowRectTest, GrowsTheOwnerByTheMargins) {
  EXPECT_EQ(ShadowRectAround(GetParam().owner, GetParam().margins), GetParam().shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowRectTest,
    testing::Values(
        // 400 x 300 at (100, 100): 410 x 310 at (95, 97).
        AroundCase{{100, 100, 500, 400}, kMain, {95, 97, 505, 407}},
        // A window at the screen's corner puts its shadow off screen.
        AroundCase{{0, 0, 800, 600}, kMain, {-5, -3, 805, 607}},
        // On a monitor left of and above the primary one.
        AroundCase{{-1280, -200, -880, 100}, kMain, {-1285, -203, -875, 107}},
        // Margins of the caller's own.
        AroundCase{{10, 20, 30, 40}, {1, 2, 3, 4}, {9, 18, 33, 44}},
        AroundCase{{10, 20, 30, 40}, {}, {10, 20, 30, 40}}));

// width and height are the shadow window's size, not the owner's.
struct FrameCase {
  long width;
  long height;
  ShadowMargins margins;
  PixelRect hole;
};

class ShadowFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(ShadowFrameTest, LeavesTheOwnersPlaceOut) {
  const FrameCase& c = GetParam();
  // outer always starts at the origin and covers the whole shadow window. hole is that rectangle
  // shrunk by the margins: for 11 x 11 that is left 5, right 11-5=6, top 3 and bottom 11-7=4.
  const ShadowFrame frame = ShadowFrameOf(c.width, c.height, c.margins);
  EXPECT_EQ(frame.outer, (PixelRect{0, 0, c.width, c.height}));
  EXPECT_EQ(frame.hole, c.hole);
}

// A width not above left plus right, or a height not above top plus bottom, gives the empty
// rectangle {}. For example, 10 x 10 would give right 5 equal to left 5, and 20 x 9 is less than
// the 10 rows of top and bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowFrameTest,
    testing::Values(
        // The 5-pixel sides, the 3-pixel top and the 7-pixel bottom.
        FrameCase{410, 310, kMain, {5, 3, 405, 303}},
        // An owner of 1 x 1 still leaves its pixel out.
        FrameCase{11, 11, kMain, {5, 3, 6, 4}},
        // An owner of no size: no hole, and none cut elsewhere (the system
        // would turn an inverted rectangle round into a real one).
        FrameCase{10, 10, kMain, {}},
        FrameCase{4, 20, kMain, {}},
        FrameCase{20, 9, kMain, {}},
        FrameCase{0, 0, kMain, {}}));

// what names the case in test output; copies are the expected source and destination pairs, in the
// plan's order.
struct SliceCase {
  const char* what;
  long imageWidth;
  long imageHeight;
  long width;
  long height;
  ShadowMargins margins;
  std::vector<SliceCopy> copies;
};

// gtest calls PrintTo for a parameter, so a failure names the case by its what text.
void PrintTo(const SliceCase& c, std::ostream* out) { *out << c.what; }

class NineSliceTest : public testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceTest, LaysTheImageAsAFrame) {
  const SliceCase& c = GetParam();
  const NineSlicePlan plan = PlanNineSlice(c.imageWidth, c.imageHeight, c.width, c.height, c.margins);
  // ASSERT stops the test on a count mismatch, so the loop below never indexes past the expected
  // copies.
  ASSERT_EQ(plan.count, c.copies.size());
  for (std::size_t i = 0; i < plan.count; ++i) {
    EXPECT_EQ(plan.copies[i].source, c.copies[i].source) << "copy " << i;
    EXPECT_EQ(plan.copies[i].destination, c.copies[i].destination) << "copy " << i;
  }
}

// The image's middle runs between its margins: for 16 x 16 that is columns 5 to 11 and rows 3 to
// 9. Edges stretch between the same margins of the window, 5 to 405 for 410 wide. Without a middle
// the edges are dropped and the trailing corners are clipped: at 7 wide the top-right corner lands
// at 5 to 7. Margins larger than the image leave one copy covering it. Zero or negative sizes, or
// no margins, give no copies.
INSTANTIATE_TEST_SUITE_P(
    Cases, NineSliceTest,
    testing::Values(
        SliceCase{"a 16 x 16 image around a 400 x 300 owner", 16, 16, 410, 310, kMain,
                  {
                      {{0, 0, 5, 3}, {0, 0, 5, 3}},          // top-left corner, unscaled
                      {{5, 0, 11, 3}, {5, 0, 405, 3}},       // top edge, stretched across
                      {{11, 0, 16, 3}, {405, 0, 410, 3}},    // top-right corner
                      {{0, 3, 5, 9}, {0, 3, 5, 303}},        // left edge, stretched down
                      {{11, 3, 16, 9}, {405, 3, 410, 303}},  // right edge
                      {{0, 9, 5, 16}, {0, 303, 5, 310}},     // bottom-left corner
                      {{5, 9, 11, 16}, {5, 303, 405, 310}},  // bottom edge
                      {{11, 9, 16, 16}, {405, 303, 410, 310}},
                  }},
        SliceCase{"an image exactly the size of the window copies one to one", 16, 16, 16, 16, kMain,
                  {
                      {{0, 0, 5, 3}, {0, 0, 5, 3}},
                      {{5, 0, 11, 3}, {5, 0, 11, 3}},
                      {{11, 0, 16, 3}, {11, 0, 16, 3}},
                      {{0, 3, 5, 9}, {0, 3, 5, 9}},
                      {{11, 3, 16, 9}, {11, 3, 16, 9}},
                      {{0, 9, 5, 16}, {0, 9, 5, 16}},
                      {{5, 9, 11, 16}, {5, 9, 11, 16}},
                      {{11, 9, 16, 16}, {11, 9, 16, 16}},
                  }},
        SliceCase{"an owner of no size: the corners meet, no edge is drawn", 16, 16, 10, 10, kMain,
                  {
                      {{0, 0, 5, 3}, {0, 0, 5, 3}},
                      {{11, 0, 16, 3}, {5, 0, 10, 3}},
                      {{0, 9, 5, 16}, {0, 3, 5, 10}},
                      {{11, 9, 16, 16}, {5, 3, 10, 10}},
                  }},
        SliceCase{"a window narrower than both corners squeezes the trailing ones", 16, 16, 7, 10, kMain,
                  {
                      {{0, 0, 5, 3}, {0, 0, 5, 3}},
                      {{11, 0, 16, 3}, {5, 0, 7, 3}},
                      {{0, 9, 5, 16}, {0, 3, 5, 10}},
                      {{11, 9, 16, 16}, {5, 3, 7, 10}},
                  }},
        SliceCase{"an image with no middle has no edges to stretch", 10, 10, 100, 100, kMain,
                  {
                      {{0, 0, 5, 3}, {0, 0, 5, 3}},
                      {{5, 0, 10, 3}, {95, 0, 100, 3}},
                      {{0, 3, 5, 10}, {0, 93, 5, 100}},
                      {{5, 3, 10, 10}, {95, 93, 100, 100}},
                  }},
        SliceCase{"margins wider than the image are held inside it", 4, 4, 50, 50, {10, 10, 10, 10},
                  {
                      {{0, 0, 4, 4}, {0, 0, 4, 4}},
                  }},
        SliceCase{"no margins: nothing is a border", 16, 16, 50, 50, {}, {}},
        SliceCase{"no image", 0, 16, 50, 50, kMain, {}},
        SliceCase{"no window", 16, 16, 0, 0, kMain, {}},
        SliceCase{"negative sizes", -16, 16, 50, -50, kMain, {}}));

}  // namespace
}  // namespace orvane
