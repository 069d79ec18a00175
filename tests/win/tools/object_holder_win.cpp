// A process for the sampler's tests to watch:
//   object_holder CLASS TITLE BRUSHES EVENTS WINDOWS MEBIBYTES GO
// opens a window of CLASS and TITLE, waits until the named event GO is set
// (the watcher has its first sample; 30 s at most), then makes BRUSHES
// brushes, EVENTS events and WINDOWS more windows and fills MEBIBYTES of
// fresh memory, holds them two seconds more and ends without freeing them. Exit status 2 for a wrong command line.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// Keeps the windows answering while it waits.
void PumpFor(DWORD ms) {
  const ULONGLONG until = GetTickCount64() + ms;
  for (ULONGLONG now; (now = GetTickCount64()) < until;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 8) return 2;
  const unsigned long brushes = std::wcstoul(argv[3], nullptr, 10);
  const unsigned long events = std::wcstoul(argv[4], nullptr, 10);
  const unsigned long windows = std::wcstoul(argv[5], nullptr, 10);
  const unsigned long mebibytes = std::wcstoul(argv[6], nullptr, 10);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = argv[1];
  if (!RegisterClassW(&windowClass)) return 1;
  if (!CreateWindowExW(0, argv[1], argv[2], WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                       windowClass.hInstance, nullptr)) {
    return 1;
  }
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, argv[7]);
  const ULONGLONG giveUp = GetTickCount64() + 30000;
  while (WaitForSingleObject(go, 0) == WAIT_TIMEOUT && GetTickCount64() < giveUp) PumpFor(50);
  // Held on purpose until the process ends: this is the leak being watched.
  for (unsigned long i = 0; i < brushes; ++i) CreateSolidBrush(RGB(i & 255, 0, 0));
  for (unsigned long i = 0; i < events; ++i) CreateEventW(nullptr, FALSE, FALSE, nullptr);
  for (unsigned long i = 0; i < windows; ++i) {
    CreateWindowExW(0, argv[1], L"held", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, windowClass.hInstance,
                    nullptr);
  }
  std::vector<char*> blocks;
  for (unsigned long i = 0; i < mebibytes; ++i) {
    blocks.push_back(new char[1 << 20]);
    std::memset(blocks.back(), static_cast<int>(i | 1), 1 << 20);
  }
  PumpFor(2000);
  return 0;
}
