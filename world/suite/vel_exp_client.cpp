// The suite's experience client: it learns of logins and logouts made
// anywhere on the machine (the resident process posts them to a hidden
// window of each client) and calls the registered listener on the client's
// own thread.
#include <windows.h>

#include <atomic>

#include "account_world_win.h"
#include "suite/account_modules_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

HMODULE thisModule = nullptr;

class ExpClient final : public idkit::IVelExpClient {
 public:
  int Connect(int mode) override {
    if (mode != idkit::kExpClientMode) return 0;
    if (thread_) return 1;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, &ExpClient::Run, this, 0, nullptr);
    if (!thread_) return 0;
    // The client hears of changes from the moment Connect returns.
    WaitForSingleObject(ready_, 5000);
    return 1;
  }
  int RegisterListener(idkit::IVelExpClientListener* listener) override {
    listener_.store(listener);
    return 1;
  }

 private:
  static DWORD WINAPI Run(void* self) { return static_cast<ExpClient*>(self)->Loop(); }

  DWORD Loop() {
    // The module stays loaded while its thread runs.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(thisModule, path, MAX_PATH);
    LoadLibraryW(path);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ExpClient::WindowProc;
    windowClass.hInstance = thisModule;
    windowClass.lpszClassName = orvane::world::kClientClass;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, orvane::world::kClientClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              thisModule, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetEvent(ready_);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ExpClient*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == orvane::world::kClientLoggedIn || message == orvane::world::kClientLoggedOut)) {
      if (idkit::IVelExpClientListener* listener = self->listener_.load()) {
        if (message == orvane::world::kClientLoggedIn) {
          listener->OnLoggedIn(L"safe", 0, 0);
        } else {
          listener->OnLoggedOut(L"safe", 0);
        }
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  HWND window_ = nullptr;
  std::atomic<idkit::IVelExpClientListener*> listener_{nullptr};
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) thisModule = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) idkit::IVelExpClient* WINAPI CreateExpClient(const wchar_t* appId, intptr_t) {
  if (!appId || lstrcmpW(appId, L"safe") != 0) return nullptr;
  static ExpClient client;
  return &client;
}
