/*
 * Registers two page commands that answer facts about the machine and the program. GetSystemInfo
 * chains five text members into one reply: OS version, screen size, Mid, Mid2 and file version.
 * IsMuted reports the default playback device's mute state as a number. ScreenSizeText and
 * AppVersionText are shared with the window commands.
 */
#include <windows.h>

#include <string>

#include "base/audio_mute_win.h"
#include "base/utf_convert.h"
#include "base/window_utils_win.h"
#include "base/windows_version_win.h"
#include "bridge/command_table_win.h"
#include "bridge/system_facts_win.h"
#include "suite/file_version_win.h"
#include "suite/machine_ids_win.h"

namespace orvane {

std::u16string ScreenSizeText() {
  const SIZE size = GetScreenSizeIn96Dpi();
  // A 1920 by 1080 screen in 96-DPI units gives "1920,1080".
  return ToPageText(std::to_wstring(size.cx) + L"," + std::to_wstring(size.cy));
}

std::u16string AppVersionText() { return ToPageText(GetFileVersionText(nullptr)); }

void AddSystemFactCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("GetSystemInfo", [](const PageCallArgs&) {
    ReplyData data;
    // Members appear in the reply in this order, joined by ", ".
    data.Text("OSVersion", ToPageText(FormatWindowsVersion()))
        .Text("ScreenSize", ScreenSizeText())
        .Text("Mid", ToPageText(GetMid()))
        .Text("Mid2", ToPageText(GetMid2()))
        .Text("AppVersion", AppVersionText());
    return CommandResult(data);
  });
  dispatcher.Add("IsMuted", [](const PageCallArgs&) {
    ReplyData data;
    // The state is sent as 1 or 0, not as a JSON boolean.
    data.Number("IsMuted", IsDefaultPlaybackMuted() ? 1 : 0);
    return CommandResult(data);
  });
}

}  // namespace orvane
