// The suite's resident account process: it holds the named login event
// while someone is logged in (the suite's state that every process can ask)
// and tells every experience client of each login and logout. Logged out
// when it starts; ends on WM_CLOSE.
#include <windows.h>

#include "account_world_win.h"
#include "base/kernel_handle_win.h"

namespace {

using namespace orvane::world;

orvane::KernelHandle loginEvent;

void TellClients(UINT message) {
  for (HWND client = FindWindowExW(nullptr, nullptr, kClientClass, nullptr); client;
       client = FindWindowExW(nullptr, client, kClientClass, nullptr)) {
    PostMessageW(client, message, 0, 0);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == kLogin) {
      if (!loginEvent) loginEvent.reset(CreateEventW(nullptr, TRUE, FALSE, kLoginEventName));
      TellClients(kClientLoggedIn);
      return 1;
    }
    if (data->dwData == kLogout) {
      loginEvent.reset();
      TellClients(kClientLoggedOut);
      return 1;
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    loginEvent.reset();
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  // One resident per session.
  const orvane::KernelHandle single(CreateMutexW(nullptr, FALSE, L"VelSafeAccountResident.Single"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kResidentClass;
  RegisterClassExW(&windowClass);
  if (!CreateWindowExW(0, kResidentClass, L"VelSafe account", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                       nullptr)) {
    return 1;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
