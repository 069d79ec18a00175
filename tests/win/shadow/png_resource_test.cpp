// The program's "PNG" resources read back through GDI+, from this test
// program's own resources: the shadow image and two that are no image.
#include "window/png_resource_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "window/shadow_edge_win.h"

namespace orvane {
namespace {

BYTE AlphaAt(Gdiplus::Bitmap& image, int x, int y) {
  Gdiplus::Color color;
  EXPECT_EQ(image.GetPixel(x, y, &color), Gdiplus::Ok);
  return color.GetA();
}

TEST(PngResourceTest, TheShadowImageIsASoftShadowWithItsMarginsAsBorders) {
  const auto image = LoadPngResource(kShadowEdgeImageId);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetWidth(), 16u);
  ASSERT_EQ(image->GetHeight(), 16u);
  EXPECT_EQ(image->GetPixelFormat(), PixelFormat32bppPARGB);
  // Each border band fades towards the image's edge: left 5, top 3, right
  // 5, bottom 7 pixels, measured along the middle row and column.
  for (int x = 0; x < 5; ++x) EXPECT_LT(AlphaAt(*image, x, 6), AlphaAt(*image, x + 1, 6)) << x;
  for (int x = 11; x < 16; ++x) EXPECT_GT(AlphaAt(*image, x - 1, 6), AlphaAt(*image, x, 6)) << x;
  for (int y = 0; y < 3; ++y) EXPECT_LT(AlphaAt(*image, 8, y), AlphaAt(*image, 8, y + 1)) << y;
  for (int y = 9; y < 16; ++y) EXPECT_GT(AlphaAt(*image, 8, y - 1), AlphaAt(*image, 8, y)) << y;
  // Between the bands the shadow is even, so stretching it keeps it even.
  for (int x = 5; x < 11; ++x) {
    for (int y = 0; y < 16; ++y) EXPECT_EQ(AlphaAt(*image, x, y), AlphaAt(*image, 5, y)) << x << "," << y;
  }
  for (int y = 3; y < 9; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(AlphaAt(*image, x, y), AlphaAt(*image, x, 3)) << x << "," << y;
  }
  // Real alpha: never opaque, never wholly clear inside.
  EXPECT_GT(AlphaAt(*image, 0, 0), 0);
  EXPECT_LT(AlphaAt(*image, 8, 6), 160);
  Gdiplus::Color color;
  image->GetPixel(4, 6, &color);
  EXPECT_EQ(color.GetR() | color.GetG() | color.GetB(), 0) << "a black shadow";
}

TEST(PngResourceTest, NoImageFromWhatIsNotOne) {
  EXPECT_EQ(LoadPngResource(901), nullptr) << "an empty resource";
  EXPECT_EQ(LoadPngResource(902), nullptr) << "bytes that are no picture";
  EXPECT_EQ(LoadPngResource(903), nullptr) << "no such resource";
}

TEST(PngResourceTest, TheImageOutlivesTheResourceCopy) {
  // Each call decodes its own copy; drawing one after another call has come
  // and gone still reads sound pixels.
  auto first = LoadPngResource(kShadowEdgeImageId);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 20; ++i) ASSERT_NE(LoadPngResource(kShadowEdgeImageId), nullptr);
  Gdiplus::Bitmap target(16, 16, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(&target);
  EXPECT_EQ(graphics.DrawImage(first.get(), 0, 0, 16, 16), Gdiplus::Ok);
  Gdiplus::Color drawn;
  Gdiplus::Color source;
  target.GetPixel(2, 6, &drawn);
  first->GetPixel(2, 6, &source);
  EXPECT_EQ(drawn.GetA(), source.GetA());
}

}  // namespace
}  // namespace orvane
