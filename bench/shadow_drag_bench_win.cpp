// What the shadow adds to one step of a page-driven drag: the owner moved as
// the drag timer moves it, the shadow following from the owner's WM_MOVE
// (its Move and a full Paint). The same steps run on an owner without a
// shadow in the same run, interleaved, so both meet the same moments of a
// busy machine. Prints the medians and percentiles in milliseconds.
//
//   shadow_drag_bench.exe [steps]      (1000 when not given)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/png_resource_win.h"
#include "window/shadow_edge_win.h"
#include "percentile.h"
#include "support/message_pump_win.h"

namespace orvane {
namespace {

constexpr wchar_t kOwnerClass[] = L"OrvaneDragBenchOwner";
constexpr double kDragTickMs = 10.0;

// An owner that offers the shadow every message, as the main window does.
struct Owner {
  HWND window = nullptr;
  HWND shadowWindow = nullptr;
  ShadowEdgePtr shadow;
};

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner && owner->shadow && IsWindow(owner->shadowWindow)) {
    LRESULT ignored = 0;
    owner->shadow->MessageHook(window, message, wParam, lParam, &ignored, 0);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool MakeOwner(Owner& owner, bool withShadow) {
  owner.window = CreateWindowExW(WS_EX_APPWINDOW, kOwnerClass, L"owner", WS_POPUP, 200, 200, 400, 300,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!owner.window) return false;
  SetWindowLongPtrW(owner.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner));
  if (withShadow) {
    owner.shadow = CreateShadowEdge();
    if (!owner.shadow) return false;
    owner.shadowWindow =
        owner.shadow->Create(owner.window, nullptr, LoadPngResource(kShadowEdgeImageId).release(), TRUE);
    if (!owner.shadowWindow) return false;
  }
  ShowWindow(owner.window, SW_SHOWNOACTIVATE);
  return true;
}

double Now(const LARGE_INTEGER& frequency) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// One drag step: the owner moved without size, order or activation change.
double TimeStep(Owner& owner, int x, int y, const LARGE_INTEGER& frequency) {
  const double start = Now(frequency);
  SetWindowPos(owner.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return Now(frequency) - start;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  using namespace orvane;
  using bench::Percentile;
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = OwnerProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kOwnerClass;
  RegisterClassExW(&windowClass);

  Owner shadowed;
  Owner bare;
  if (!MakeOwner(shadowed, true) || !MakeOwner(bare, false)) {
    std::fprintf(stderr, "could not make the windows (is the shadow image in this program?)\n");
    return 1;
  }
  // Let the deferred show happen, as it has long before a drag starts.
  for (int i = 0; i < 20; ++i) {
    orvane::test::DispatchWaiting();
    Sleep(5);
  }
  if (!IsWindowVisible(shadowed.shadowWindow)) {
    std::fprintf(stderr, "the shadow never appeared\n");
    return 1;
  }

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> withShadow;
  std::vector<double> withoutShadow;
  withShadow.reserve(static_cast<std::size_t>(steps));
  withoutShadow.reserve(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    // A drag across the screen and back, a few pixels per tick.
    const int x = 200 + (i % 200) * 3;
    const int y = 200 + (i % 100) * 2;
    if (i % 2 == 0) {
      withShadow.push_back(TimeStep(shadowed, x, y, frequency));
      withoutShadow.push_back(TimeStep(bare, x, y, frequency));
    } else {
      withoutShadow.push_back(TimeStep(bare, x, y, frequency));
      withShadow.push_back(TimeStep(shadowed, x, y, frequency));
    }
    orvane::test::DispatchWaiting();
  }

  std::sort(withShadow.begin(), withShadow.end());
  std::sort(withoutShadow.begin(), withoutShadow.end());
  const double median = Percentile(withShadow, 0.5);
  const double bareMedian = Percentile(withoutShadow, 0.5);
  std::printf("drag steps: %d each, one owner with the shadow and one without\n", steps);
  std::printf("%-16s %8s %8s %8s\n", "ms per step", "median", "p90", "p99");
  std::printf("%-16s %8.3f %8.3f %8.3f\n", "with shadow", median, Percentile(withShadow, 0.9),
              Percentile(withShadow, 0.99));
  std::printf("%-16s %8.3f %8.3f %8.3f\n", "without shadow", bareMedian, Percentile(withoutShadow, 0.9),
              Percentile(withoutShadow, 0.99));
  std::printf("the shadow's share: %.3f ms of the median step\n", median - bareMedian);
  const double goal = kDragTickMs / 5.0;
  std::printf("median with shadow %.3f ms against the goal of %.1f ms (a fifth of the %.0f ms drag tick): %s\n",
              median, goal, kDragTickMs, median <= goal ? "met" : "missed");
  return 0;
}
