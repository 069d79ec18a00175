// A stand-in for another program's main window, for the single-instance
// tests: it holds the instance mutex and shows a top-level window of the
// given class and title, then either answers its messages or hangs (never
// looks at its queue again). Copied under another file name it plays
// another program; copied as "Orvane.exe", an instance of ours.
//
//   instance_window_stand_in <answer|hang> <mutex> <class> <title> <ready event>
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

LRESULT CALLBACK StandInProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 6) return 2;
  const std::wstring mode = arguments[1];
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, arguments[2]);
  if (!mutex) return 3;

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = StandInProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = arguments[3];
  if (!RegisterClassW(&windowClass)) return 4;
  const HWND window = CreateWindowExW(WS_EX_APPWINDOW, arguments[3], arguments[4], WS_POPUP | WS_VISIBLE,
                                      20, 20, 120, 90, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 5;

  // Let the window's creation messages through before telling the test.
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, arguments[5]);
  if (!ready || !SetEvent(ready)) return 6;
  CloseHandle(ready);

  if (mode == L"hang") {
    // The test ends this process; until then nothing is answered.
    Sleep(INFINITE);
  }
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CloseHandle(mutex);
  LocalFree(arguments);
  return 0;
}
