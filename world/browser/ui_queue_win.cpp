/*
 * Runs posted callbacks on the thread that made the queue, by posting a private message to a
 * message-only window whose user data points back at the queue. Post appends under the lock and
 * sends a message only when none is outstanding, tracked by signalled_. Each message runs one item
 * and re-posts if more remain, so at most one message is pending while work waits.
 */
#include "ui_queue_win.h"

#include <exception>
#include <utility>

namespace orvane::velbrow {
namespace {

constexpr wchar_t kClassName[] = L"VelbrowUiQueue";
constexpr UINT kRunQueued = WM_APP + 0x71;

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // Finds the module holding this code without adding a reference, so the class and window belong
  // to this library rather than to the executable.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

UiQueue::UiQueue() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &UiQueue::WindowProc;
  windowClass.hInstance = ThisModule();
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UiQueue::~UiQueue() {
  Discard();
  if (window_) {
    // With the pointer cleared, a message still in flight finds no queue and does nothing.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void UiQueue::Post(std::function<void()> work) {
  bool signal = false;
  {
    const std::lock_guard<std::mutex> lock(lock_);
    work_.push_back(std::move(work));
    // Only the first Post after the queue drained sends a message; later posts ride on the one
    // already pending.
    signal = !signalled_;
    signalled_ = true;
  }
  if (signal && window_) PostMessageW(window_, kRunQueued, 0, 0);
}

void UiQueue::Discard() {
  const std::lock_guard<std::mutex> lock(lock_);
  work_.clear();
}

// One piece of work per message: work that runs a modal loop of its own
// (a dialog, a nested pump) lets the rest go on meanwhile.
void UiQueue::RunQueued() {
  std::function<void()> work;
  {
    const std::lock_guard<std::mutex> lock(lock_);
    // A message can arrive after Discard emptied the queue; clearing signalled_ here lets the next
    // Post signal again.
    if (work_.empty()) {
      signalled_ = false;
      return;
    }
    work = std::move(work_.front());
    work_.pop_front();
    if (work_.empty()) {
      signalled_ = false;
    } else if (window_) {
      PostMessageW(window_, kRunQueued, 0, 0);
    }
  }
  // Runs outside the lock, so the work may itself Post without deadlocking.
  try {
    work();
  } catch (const std::exception&) {
    // A broken event is dropped; the loop goes on.
  }
}

LRESULT CALLBACK UiQueue::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunQueued) {
    if (auto* queue = reinterpret_cast<UiQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA))) queue->RunQueued();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orvane::velbrow
