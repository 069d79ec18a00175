// Work for the thread that runs the message loop, posted from any thread:
// the engine's events reach the application there, as it expects them.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace orvane::velbrow {

class UiQueue {
 public:
  // Makes the queue's message-only window on the calling thread.
  UiQueue();
  ~UiQueue();
  UiQueue(const UiQueue&) = delete;
  UiQueue& operator=(const UiQueue&) = delete;

  bool ready() const { return window_ != nullptr; }

  // Queues work; it runs on the loop's thread, in posting order.
  void Post(std::function<void()> work);

  // Drops queued work without running it (at shutdown).
  void Discard();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RunQueued();

  HWND window_ = nullptr;
  std::mutex lock_;
  std::deque<std::function<void()>> work_;
  bool signalled_ = false;
};

}  // namespace orvane::velbrow
