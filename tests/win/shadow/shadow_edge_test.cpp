// The shadow edge against a real owner window under Wine: where its window
// sits and what shape it has, what it refuses, and its answer to each of the
// owner's messages, offered through the hook as the main window offers them.
#include "window/shadow_edge_window_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "window/png_resource_win.h"
#include "window/shadow_edge_subclass_win.h"
#include "support/message_pump_win.h"

namespace orvane {
namespace {

constexpr wchar_t kOwnerClass[] = L"OrvaneShadowTestOwner";

// Creates a hidden popup owner. Registration succeeds only on the first call in the process; later
// failures are ignored since the class already exists.
HWND MakeOwner(int x, int y, int width, int height) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kOwnerClass;
  RegisterClassExW(&windowClass);
  return CreateWindowExW(0, kOwnerClass, L"owner", WS_POPUP, x, y, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

using test::PumpFor;

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// On failure, prints the actual rectangle so a mismatch shows its numbers.
testing::AssertionResult RectIs(const RECT& actual, LONG left, LONG top, LONG right, LONG bottom) {
  if (SameRect(actual, RECT{left, top, right, bottom})) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right
                                     << "," << actual.bottom << ")";
}

// Counts its own deletions, to see who frees an image handed over.
class CountedBitmap final : public Gdiplus::Bitmap {
 public:
  // The counter is held by pointer, so it must outlive the bitmap. Each destruction adds one,
  // which shows whether the edge or the test freed the image.
  CountedBitmap(int width, int height, int* deletions)
      : Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB), deletions_(deletions) {}
  ~CountedBitmap() override { ++*deletions_; }

 private:
  int* deletions_;
};

class ShadowEdgeTest : public testing::Test {
 protected:
  // GDI+ must be running before any Bitmap is made. The owner starts hidden at (100, 100) with
  // size 400 x 300, the base of most expected rectangles below.
  void SetUp() override {
    ASSERT_TRUE(EnsureGdiplusStarted());
    owner_ = MakeOwner(100, 100, 400, 300);
    ASSERT_NE(owner_, nullptr);
    edge_ = CreateShadowEdge();
    ASSERT_NE(edge_, nullptr);
  }
  // The edge is released before its owner is destroyed, so the edge's own cleanup runs while the
  // owner still exists.
  void TearDown() override {
    edge_.reset();
    if (IsWindow(owner_)) DestroyWindow(owner_);
  }

  HWND CreateWithShadowImage(const RECT* margins = nullptr) {
    // release() hands ownership to the edge along with TRUE, so the edge must free the image
    // whether Create succeeds or not.
    shadow_ = edge_->Create(owner_, margins, LoadPngResource(kShadowEdgeImageId).release(), TRUE);
    return shadow_;
  }
  LRESULT Hook(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Any value works as a sentinel here, as long as the test can see whether the hook wrote
    // through the owner's result pointer.
    LRESULT untouched = 0x5EED;
    const LRESULT answer = edge_->MessageHook(owner_, message, wParam, lParam, &untouched, 0);
    EXPECT_EQ(untouched, 0x5EED) << "the owner's result is the owner's";
    return answer;
  }
  // Moves the owner without telling the shadow, as a message not yet
  // offered to the hook would leave it.
  void MoveOwnerQuietly(int x, int y) {
    SetWindowPos(owner_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void ShowOwner() {
    ShowWindow(owner_, SW_SHOWNOACTIVATE);
    edge_->Show(TRUE, 0);
  }

  HWND owner_ = nullptr;
  HWND shadow_ = nullptr;
  ShadowEdgePtr edge_;
};

TEST_F(ShadowEdgeTest, SitsAroundItsOwnerAsAHiddenLayeredToolWindow) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  // 400 x 300 at (100, 100): 410 x 310 at (95, 97).
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 95, 97, 505, 407));
  wchar_t title[32] = {};
  GetWindowTextW(shadow_, title, 32);
  EXPECT_STREQ(title, L"ShadowEdge");
  EXPECT_EQ(GetWindow(shadow_, GW_OWNER), owner_);
  // The class style is compared exactly, so any added class flag fails the test.
  EXPECT_EQ(GetClassLongPtrW(shadow_, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
  // The system adds WS_CLIPSIBLINGS to every top-level window.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(shadow_, GWL_STYLE)) & ~static_cast<DWORD>(WS_CLIPSIBLINGS),
            static_cast<DWORD>(WS_POPUP | WS_DISABLED));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(shadow_, GWL_EXSTYLE)),
            static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOOLWINDOW));
  EXPECT_FALSE(IsWindowVisible(shadow_));
}

TEST_F(ShadowEdgeTest, ItsRegionIsOnlyTheBandAroundTheOwner) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // The region is a ring, not a single rectangle, so GetWindowRgn reports a complex region.
  ASSERT_EQ(GetWindowRgn(shadow_, region), COMPLEXREGION);
  HRGN expected = CreateRectRgn(0, 0, 410, 310);
  HRGN hole = CreateRectRgn(5, 3, 405, 303);
  // The hole is inset by the margins: 5 from the left, 3 from the top, and ends at 410 - 5 = 405
  // and 310 - 7 = 303. XOR with the full rectangle leaves only the band.
  CombineRgn(expected, expected, hole, RGN_XOR);
  EXPECT_TRUE(EqualRgn(region, expected));
  struct Point {
    int x, y;
    bool inside;
  };
  // The points probe each side's boundary. The left band covers x 0..4 and the right band
  // 405..409; the top band covers y 0..2 and the bottom band 303..309. Region edges are exclusive,
  // so x 410 is outside.
  for (const Point& p : {Point{0, 0, true}, Point{4, 150, true}, Point{5, 150, false},
                         Point{404, 150, false}, Point{405, 150, true}, Point{200, 2, true},
                         Point{200, 3, false}, Point{200, 302, false}, Point{200, 303, true},
                         Point{409, 309, true}, Point{410, 309, false}}) {
    EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
  }
  DeleteObject(hole);
  DeleteObject(expected);
  DeleteObject(region);
}

TEST_F(ShadowEdgeTest, TakesMarginsOfTheCallersOwn) {
  // The margins are read as left, top, right, bottom. The owner (100, 100)-(500, 400) then gives
  // (99, 98)-(503, 404), 404 x 306. The bottom band starts at 306 - 4 = 302, so y 301 is in the
  // hole and 302 in the band.
  const RECT margins{1, 2, 3, 4};
  ASSERT_NE(CreateWithShadowImage(&margins), nullptr);
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 99, 98, 503, 404));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(shadow_, region);
  EXPECT_TRUE(PtInRegion(region, 0, 100));
  EXPECT_FALSE(PtInRegion(region, 1, 100));
  EXPECT_FALSE(PtInRegion(region, 200, 301));
  EXPECT_TRUE(PtInRegion(region, 200, 302));
  DeleteObject(region);
}

TEST_F(ShadowEdgeTest, RefusesImagesItCannotDraw) {
  struct Case {
    const char* what;
    int width;
    int height;
    BOOL owns;
    int deletions;
  };
  // Each case expects Create to fail. An owned image must be freed exactly once; a lent one must
  // not be freed at all, so the test deletes it itself.
  for (const Case& c : {Case{"an empty image handed over is freed", 0, 0, TRUE, 1},
                        Case{"an empty image lent stays the caller's", 0, 0, FALSE, 0},
                        Case{"an image with no height", 16, 0, TRUE, 1}}) {
    int deletions = 0;
    auto* image = new CountedBitmap(c.width, c.height, &deletions);
    EXPECT_EQ(edge_->Create(owner_, nullptr, image, c.owns), nullptr) << c.what;
    EXPECT_EQ(deletions, c.deletions) << c.what;
    if (!c.owns) delete image;
  }
  // A null image is refused outright.
  EXPECT_EQ(edge_->Create(owner_, nullptr, nullptr, TRUE), nullptr) << "no image";
}

TEST_F(ShadowEdgeTest, IsMadeOnceOnly) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  int deletions = 0;
  // A second Create on an edge that already has its window fails and still frees the owned image
  // it was handed.
  EXPECT_EQ(edge_->Create(owner_, nullptr, new CountedBitmap(16, 16, &deletions), TRUE), nullptr);
  EXPECT_EQ(deletions, 1);
  // Handed its own image again, it keeps it.
  ShadowEdgePtr other = CreateShadowEdge();
  int held = 0;
  auto* image = new CountedBitmap(16, 16, &held);
  // The second Create is refused. The same pointer is not freed, because the edge already holds
  // it, and it is freed exactly once when the edge is released.
  ASSERT_NE(other->Create(owner_, nullptr, image, TRUE), nullptr);
  EXPECT_EQ(other->Create(owner_, nullptr, image, TRUE), nullptr);
  EXPECT_EQ(held, 0);
  other.reset();
  EXPECT_EQ(held, 1);
  int kept = 0;
  CountedBitmap lent(16, 16, &kept);
  // A lent image on a refused Create is left alone, and the first window survives the refused
  // call.
  EXPECT_EQ(edge_->Create(owner_, nullptr, &lent, FALSE), nullptr);
  EXPECT_EQ(kept, 0);
  EXPECT_TRUE(IsWindow(shadow_));
}

TEST_F(ShadowEdgeTest, FreesTheImageItOwnsAndNotOneLent) {
  int owned = 0;
  auto edge = CreateShadowEdge();
  // An owned image is freed when its edge is released.
  ASSERT_NE(edge->Create(owner_, nullptr, new CountedBitmap(16, 16, &owned), TRUE), nullptr);
  edge.reset();
  EXPECT_EQ(owned, 1);
  int lentDeletions = 0;
  {
    CountedBitmap lent(16, 16, &lentDeletions);
    auto other = CreateShadowEdge();
    // A lent image is not freed with the edge. It is destroyed only at the end of its own scope.
    ASSERT_NE(other->Create(owner_, nullptr, &lent, FALSE), nullptr);
    other.reset();
    EXPECT_EQ(lentDeletions, 0);
  }
}

TEST_F(ShadowEdgeTest, ShowsOnlyBesideAVisibleOwnerAndWithoutActivating) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  // Show reports TRUE even while the owner is hidden, yet the shadow stays hidden.
  EXPECT_EQ(edge_->Show(TRUE, 0), TRUE);
  EXPECT_FALSE(IsWindowVisible(shadow_)) << "the owner is hidden";
  ShowWindow(owner_, SW_SHOW);
  SetActiveWindow(owner_);
  // The owner moved without the hook being told. Show must place the shadow first, so it appears
  // at (295, 197)-(705, 507) rather than at its old spot.
  MoveOwnerQuietly(300, 200);
  EXPECT_EQ(edge_->Show(TRUE, 0), TRUE);
  EXPECT_TRUE(IsWindowVisible(shadow_));
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 295, 197, 705, 507)) << "placed first";
  EXPECT_NE(GetActiveWindow(), shadow_);
  EXPECT_EQ(edge_->Show(FALSE, 0), TRUE);
  EXPECT_FALSE(IsWindowVisible(shadow_));
}

TEST_F(ShadowEdgeTest, FollowsTheOwnersMoves) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  ShowOwner();
  // The owner at (250, 180) puts the shadow at (245, 177)-(655, 487), offset by the 5 and 3
  // margins.
  MoveOwnerQuietly(250, 180);
  EXPECT_EQ(Hook(WM_MOVE), 0);
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 245, 177, 655, 487));
}

TEST_F(ShadowEdgeTest, FollowsEachMovingStepOnlyWhenWholeWindowsAreDragged) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  ShowOwner();
  BOOL saved = TRUE;
  // The drag setting is system-wide, so it is saved here and restored at the end.
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &saved, 0);

  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  MoveOwnerQuietly(120, 110);
  RECT moving{120, 110, 520, 410};
  // With full-window dragging on, each WM_MOVING moves the shadow at once: an owner at (120, 110)
  // gives (115, 107)-(525, 417).
  EXPECT_EQ(Hook(WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving)), 0);
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 115, 107, 525, 417)) << "follows each step";

  // With outline dragging, WM_MOVING is ignored and the shadow stays put until WM_MOVE brings it
  // to (135, 127).
  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
  MoveOwnerQuietly(140, 130);
  moving = {140, 130, 540, 430};
  Hook(WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 115, 107, 525, 417)) << "waits for the move to end";
  Hook(WM_MOVE);
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 135, 127, 545, 437)) << "catches up on WM_MOVE";

  SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, saved ? 1u : 0u, nullptr, 0);
}

TEST_F(ShadowEdgeTest, HidesWhileTheOwnerIsMinimisedOrMaximised) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  ShowOwner();
  ASSERT_TRUE(IsWindowVisible(shadow_));
  // Both minimised and maximised hide the shadow, and each SIZE_RESTORED shows it again.
  for (WPARAM kind : {WPARAM{SIZE_MINIMIZED}, WPARAM{SIZE_MAXIMIZED}}) {
    Hook(WM_SIZE, kind);
    EXPECT_FALSE(IsWindowVisible(shadow_)) << kind;
    Hook(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(IsWindowVisible(shadow_)) << kind;
  }
  // A new size is a new frame: placed again in full.
  SetWindowPos(owner_, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Hook(WM_SIZE, SIZE_RESTORED);
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 95, 97, 705, 607));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(shadow_, region);
  EXPECT_FALSE(PtInRegion(region, 5, 300));
  EXPECT_TRUE(PtInRegion(region, 605, 300));
  DeleteObject(region);
}

TEST_F(ShadowEdgeTest, ShowsAMomentAfterTheOwnerAndHidesAtOnce) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    UINT showFlags;
    UINT hideFlags;
  };
  // WM_SHOWWINDOW carries its show state in wParam (TRUE, then FALSE). WM_WINDOWPOSCHANGED carries
  // it in the SWP_SHOWWINDOW or SWP_HIDEWINDOW flag of the WINDOWPOS that lParam points to.
  for (const Case& c : {Case{"WM_SHOWWINDOW", WM_SHOWWINDOW, 0, 0, 0},
                        Case{"WM_WINDOWPOSCHANGED", WM_WINDOWPOSCHANGED, 0, SWP_SHOWWINDOW, SWP_HIDEWINDOW}}) {
    ASSERT_NE(CreateWithShadowImage(), nullptr) << c.what;
    ShowWindow(owner_, SW_SHOWNOACTIVATE);
    WINDOWPOS position{};
    position.hwnd = owner_;
    position.flags = c.showFlags;
    Hook(c.message, c.message == WM_SHOWWINDOW ? TRUE : 0, reinterpret_cast<LPARAM>(&position));
    // The show is deferred, so nothing is visible right after the hook. After 200 ms of pumping
    // the shadow is shown and placed, whereas hiding takes effect immediately.
    EXPECT_FALSE(IsWindowVisible(shadow_)) << c.what << ": not yet";
    PumpFor(200);
    EXPECT_TRUE(IsWindowVisible(shadow_)) << c.what << ": shown after the owner";
    EXPECT_TRUE(RectIs(WindowRect(shadow_), 95, 97, 505, 407)) << c.what;
    position.flags = c.hideFlags;
    Hook(c.message, FALSE, reinterpret_cast<LPARAM>(&position));
    EXPECT_FALSE(IsWindowVisible(shadow_)) << c.what << ": hidden at once";
    // A new edge for the next case.
    edge_ = CreateShadowEdge();
    ShowWindow(owner_, SW_HIDE);
  }
}

TEST_F(ShadowEdgeTest, ADeferredShowWaitsForAVisibleOwner) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  // The owner was never shown, so the deferred show does nothing even after pumping.
  Hook(WM_SHOWWINDOW, TRUE);
  PumpFor(200);
  EXPECT_FALSE(IsWindowVisible(shadow_)) << "the owner is hidden";
}

TEST_F(ShadowEdgeTest, OtherMessagesLeaveItAlone) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  ShowOwner();
  MoveOwnerQuietly(10, 10);
  // None of these is followed. Each returns 0, and even though the owner moved to (10, 10), the
  // shadow keeps its old place.
  for (UINT message : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_ACTIVATE),
                       static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_TIMER), 0x8301u}) {
    EXPECT_EQ(Hook(message, 1, 0), 0) << message;
  }
  EXPECT_TRUE(IsWindowVisible(shadow_));
  EXPECT_TRUE(RectIs(WindowRect(shadow_), 95, 97, 505, 407));
}

// What the screen shows where the band is, read back through the screen's
// device context: an opaque image of four colours, one per corner quarter,
// so each slice's place can be seen.
COLORREF ScreenPixel(int x, int y) {
  // Reads the composed screen rather than the shadow's own surface, so this checks what is
  // actually displayed.
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

TEST_F(ShadowEdgeTest, PaintsTheSlicesInPlaceAndKeepsThemThroughMoves) {
  // 16 x 16: red left half, blue right half, green bottom rows (7 of them).
  auto* image = new Gdiplus::Bitmap(16, 16, PixelFormat32bppPARGB);
  {
    // The Graphics object is destroyed before the image is handed to Create, so the drawing is
    // finished by then.
    Gdiplus::Graphics graphics(image);
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
    Gdiplus::SolidBrush green(Gdiplus::Color(255, 0, 255, 0));
    // Columns 0..7 are red and columns 8..15 blue; rows 9..15 are then painted green across the
    // full width.
    graphics.FillRectangle(&red, 0, 0, 8, 16);
    graphics.FillRectangle(&blue, 8, 0, 8, 16);
    graphics.FillRectangle(&green, 0, 9, 16, 7);
  }
  shadow_ = edge_->Create(owner_, nullptr, image, TRUE);
  ASSERT_NE(shadow_, nullptr);
  ShowOwner();
  PumpFor(100);
  // The same checks run at the start position and again after a move by (37, 23).
  for (int step = 0; step < 2; ++step) {
    const RECT o = WindowRect(owner_);
    const int middleY = (o.top + o.bottom) / 2;
    const int middleX = (o.left + o.right) / 2;
    // The left band uses image columns 0..4 (red) and the right band columns 11..15 (blue). The
    // bottom band and corner use rows 9..15, which are all green.
    EXPECT_EQ(ScreenPixel(o.left - 1, middleY), RGB(255, 0, 0)) << "left edge, step " << step;
    EXPECT_EQ(ScreenPixel(o.right, middleY), RGB(0, 0, 255)) << "right edge, step " << step;
    EXPECT_EQ(ScreenPixel(o.left - 5, o.bottom + 6), RGB(0, 255, 0)) << "bottom-left corner, step " << step;
    EXPECT_EQ(ScreenPixel(middleX, o.bottom), RGB(0, 255, 0)) << "bottom edge, step " << step;
    // The top edge stretches image column 5..10, which is red then blue.
    EXPECT_EQ(ScreenPixel(o.left + 10, o.top - 1), RGB(255, 0, 0)) << "top edge, step " << step;
    EXPECT_EQ(ScreenPixel(o.right - 10, o.top - 1), RGB(0, 0, 255)) << "top edge, step " << step;
    // Then moved as a drag moves it: the same picture in the new place.
    MoveOwnerQuietly(o.left + 37, o.top + 23);
    Hook(WM_MOVE);
    PumpFor(100);
  }
}

TEST_F(ShadowEdgeTest, TheFollowerAnswersOnlyTheMessagesItFollows) {
  // The follower is tested alone, with a shadow window object that is never created.
  // OfferOwnerMessage both returns the answer and reports through handled whether it took the
  // message.
  CShadowEdgeWindow shadow;
  CShadowEdgeSubclass follower(shadow);
  follower.Attach(owner_);
  RECT moving{100, 100, 500, 400};
  WINDOWPOS position{};
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool handled;
    LRESULT answer;
  };
  for (const Case& c : {Case{WM_MOVE, 0, 0, true, 0}, Case{WM_SIZE, SIZE_RESTORED, 0, true, 0},
                        Case{WM_SHOWWINDOW, FALSE, 0, true, 0},
                        Case{WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position), true, 0},
                        Case{WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving), true, 1},
                        Case{WM_PAINT, 0, 0, false, 0}, Case{WM_CLOSE, 0, 0, false, 0},
                        Case{WM_TIMER, 10000, 0, false, 0}}) {
    // handled starts as the opposite of the expected value, so each case proves the follower wrote
    // it. WM_MOVING is the only message answered with 1.
    bool handled = !c.handled;
    EXPECT_EQ(follower.OfferOwnerMessage(c.message, c.wParam, c.lParam, handled), c.answer) << c.message;
    EXPECT_EQ(handled, c.handled) << c.message;
  }
}

TEST_F(ShadowEdgeTest, CannotBeClosedAloneAndGoesWithItsOwner) {
  ASSERT_NE(CreateWithShadowImage(), nullptr);
  ShowOwner();
  // WM_CLOSE is swallowed and the shadow stays visible. Destroying the owner takes the owned
  // shadow window with it.
  EXPECT_EQ(SendMessageW(shadow_, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(shadow_));
  EXPECT_TRUE(IsWindowVisible(shadow_));
  DestroyWindow(owner_);
  EXPECT_FALSE(IsWindow(shadow_));
  // The edge outlives its window quietly.
  EXPECT_EQ(Hook(WM_MOVE), 0);
  EXPECT_EQ(edge_->Show(TRUE, 0), TRUE);
}

}  // namespace
}  // namespace orvane
