// Message pumps for tests that run windows on their own thread.
#pragma once

#include <windows.h>

namespace orvane::test {

// What a pump does with a WM_QUIT it meets: a test's own pump drops it; a
// pump inside someone else's loop (a runtime's callback) posts it again and
// stops, so that loop still ends.
enum class QuitMessage { kDrop, kKeep };

// Dispatches every message waiting in this thread's queue. False when a
// kept WM_QUIT stopped it.
inline bool DispatchWaiting(QuitMessage quit = QuitMessage::kDrop) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      if (quit == QuitMessage::kKeep) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
      }
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

// Dispatches this thread's messages for about `milliseconds` (at least one
// round), so timers, paints and posted work run.
inline void PumpFor(DWORD milliseconds, QuitMessage quit = QuitMessage::kDrop) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  do {
    if (!DispatchWaiting(quit)) return;
    Sleep(5);
  } while (GetTickCount64() < end);
}

}  // namespace orvane::test
