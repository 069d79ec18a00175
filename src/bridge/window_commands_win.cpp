#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <ctime>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "app/module_path_win.h"
#include "app/single_instance_win.h"
#include "app/wide_text.h"
#include "app/window_utils_win.h"
#include "bridge/command_table_win.h"
#include "bridge/page_text_win.h"
#include "bridge/system_facts_win.h"
#include "suite/file_version_win.h"
#include "window/web_browser_event_win.h"

namespace orvane {
namespace {

struct PageSize {
  int width = 0;
  int height = 0;
  bool forceBottomRight = false;
};

// Width and height count only as a pair of ints; "force_rb" only beside them.
PageSize ReadPageSize(const PageCallArgs& args) {
  const auto width = args.Int32("width");
  const auto height = args.Int32("height");
  if (!width || !height) return {};
  return {*width, *height, args.Int32("force_rb").value_or(0) != 0};
}

std::wstring ProgramIniPath() {
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE)) return {};
  if (!PathAppendW(folder, L"VelSafe\\VelOrvane")) return {};
  // The folder may not exist yet on a first start.
  SHCreateDirectoryExW(nullptr, folder, nullptr);
  if (!PathAppendW(folder, L"Orvane.ini")) return {};
  return folder;
}

void RecordLastActiveTime() {
  const std::wstring ini = ProgramIniPath();
  if (ini.empty()) return;
  const std::wstring now = std::to_wstring(static_cast<long long>(std::time(nullptr)));
  WritePrivateProfileStringW(L"Orvane", L"LastActiveTime", now.c_str(), ini.c_str());
}

bool StartedByPush() { return ContainsNoCase(TheLaunchOptions().extParam(), L"&from=push"); }

// The newest instance wins: older instances' windows are closed; a window
// started by a push stays behind the user's work and only flashes.
void ApplySingleInstancePolicy(HWND window) {
  std::vector<HWND> others;
  const bool first = IsFirstInstance(others);
  if (first || others.empty()) {
    if (StartedByPush()) {
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      FLASHWINFO flash{};
      flash.cbSize = sizeof(flash);
      flash.hwnd = window;
      flash.dwFlags = FLASHW_TRAY;
      flash.uCount = UINT_MAX;
      flash.dwTimeout = 800;
      FlashWindowEx(&flash);
    }
  } else {
    for (HWND other : others) {
      if (IsWindow(other)) SendMessageW(other, WM_CLOSE, 0, 0);
    }
  }
  if (TheLaunchOptions().startMinimized()) ShowWindow(window, SW_MINIMIZE);
}


}  // namespace

void AddWindowCommands(BridgeDispatcher& dispatcher, CWebBrowserEvent& window) {
  dispatcher.Add("Show", [&window](const PageCallArgs& args) {
    window.KillStartupWatchdog();
    const PageSize size = ReadPageSize(args);
    window.ShowPage(size.width, size.height, size.forceBottomRight);
    // A window started by a push must not take the user's focus: it appears
    // without activation and waits behind the user's work.
    ShowWindow(window.hwnd(), StartedByPush() ? SW_SHOWNOACTIVATE : SW_SHOW);
    RecordLastActiveTime();
    ApplySingleInstancePolicy(window.hwnd());
    return CommandResult();
  });
  dispatcher.Add("GetScreenSize", [](const PageCallArgs&) {
    ReplyData data;
    data.Text("GetScreenSize", ScreenSizeText());
    return CommandResult(data);
  });
  dispatcher.Add("GetWindowState", [&window](const PageCallArgs&) {
    ReplyData data;
    data.Number("iconic", IsIconic(window.hwnd()) ? 1 : 0)
        .Number("focus", GetForegroundWindow() == window.hwnd() ? 1 : 0);
    return CommandResult(data);
  });
  dispatcher.Add("MoveStart", [&window](const PageCallArgs&) {
    window.BeginDrag();
    return CommandResult();
  });
  dispatcher.Add("MoveEnd", [&window](const PageCallArgs&) {
    window.EndDrag();
    return CommandResult();
  });
  dispatcher.Add("GetAppName", [](const PageCallArgs&) {
    ReplyData data;
    data.Text("GetAppName", ToPageText(ProgramBaseName()));
    return CommandResult(data);
  });
  dispatcher.Add("GetAppVersion", [](const PageCallArgs&) {
    ReplyData data;
    data.Text("GetAppVersion", AppVersionText());
    return CommandResult(data);
  });
  dispatcher.Add("Minimize", [&window](const PageCallArgs&) {
    window.Minimize();
    return CommandResult();
  });
  // The reply reaches the page before the posted close is handled.
  dispatcher.Add("Close", [&window](const PageCallArgs&) {
    window.PostClose();
    return CommandResult();
  });
}

}  // namespace orvane
