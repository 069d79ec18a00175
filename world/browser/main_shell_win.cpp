// chrome.dll's entry for the main process: the browser's message loop on
// the calling thread, around the application's start and the browsers it
// asks for.
#include <windows.h>

#include <exception>
#include <string>

#include "bridge_script.h"
#include "browser/runtime_interface_win.h"
#include "deployment.h"
#include "shell_host_win.h"
#include "socket_win.h"
#include "ui_queue_win.h"

namespace orvane::velbrow {
namespace {

// Pumps messages until GetMessageW returns 0 (WM_QUIT) or -1 (error). Each message reaches the
// application's PreTranslateInput before translation and dispatch.
void RunLoop(runtime::ExternalShellApp& app) {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) return;
    app.PreTranslateInput(message.hwnd, message.message, message.wParam, message.lParam);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int RunMainShell(runtime::ExternalShellApp& app) {
  const WinsockScope winsock;
  UiQueue queue;
  // Both Winsock and the UI queue must be up; if either is not, 1 is returned before the
  // application is touched.
  if (!winsock.started() || !queue.ready()) return 1;
  const wchar_t* userData = app.GetUserDataDir();
  app.GetComponentsDir();
  // A null user-data folder becomes an empty string.
  ShellHostImpl host(queue, userData ? userData : L"", MakerOrigin(deployment::kWebHost));
  app.SetHost(&host);
  // The host is attached before OnStart, so the application can ask for browsers from there.
  app.OnStart();
  RunLoop(app);
  // On the way out the host shuts down first, then queued UI work is dropped, then the host is
  // detached from the application.
  host.Shutdown();
  queue.Discard();
  app.SetHost(nullptr);
  return 0;
}

}  // namespace
}  // namespace orvane::velbrow

// Exported with C linkage for lookup by name; a null app returns 1.
extern "C" __declspec(dllexport) int __cdecl ChromeShell(HINSTANCE instance,
                                                         orvane::runtime::ExternalShellApp* app) {
  (void)instance;
  if (!app) return 1;
  // No exception may cross the exported C boundary, so any std::exception becomes 1.
  try {
    return orvane::velbrow::RunMainShell(*app);
  } catch (const std::exception&) {
    return 1;
  }
}

// Binds the export to ChromeShellFunction at compile time, so a signature mismatch fails to build.
[[maybe_unused]] constexpr orvane::runtime::ChromeShellFunction kChromeShellType = &ChromeShell;
