#include "app/startup_win.h"

#include "base/com_apartment_win.h"
#include "app/command_line_win.h"
#include "app/crash_report_win.h"
#include "app/dpi_awareness_win.h"
#include "base/launch_options.h"
#include "campaign/program_records_win.h"
#include "browser/chrome_app_win.h"
#include "browser/runtime_loader_win.h"
#include "campaign/desktop_link_win.h"
#include "base/windows_version_win.h"
#include "window/main_window_client_win.h"

namespace orvane {
namespace {

// Hands the thread to the runtime's main or child entry. A role whose
// runtime is absent, refused or incomplete simply ends.
void RunBrowserRole(HINSTANCE instance, const LaunchOptions& options) {
  RuntimeLoader& loader = TheRuntimeLoader();
  TheChromeApp().SetClient(&MainWindowClient());
  if (options.childProcess()) {
    if (IsBrowserInstalled() && LoadChildRuntime()) loader.childEntry(instance, &TheChromeApp());
    return;
  }
  if (IsRuntimeUsable() && LoadMainRuntime()) loader.mainEntry(instance, &TheChromeApp());
}

}  // namespace

int RunOrvane(HINSTANCE instance, const wchar_t* commandText) {
  if (!IsVistaOrLater()) return 0;
  ApplyDpiAwareness();

  LaunchOptions& options = TheLaunchOptions();
  options.Parse(SplitCommandLine(commandText));

  CrashReportHook crashReport;
  {
    ComApartment com;
    crashReport.Start();
    RegisterShortcutPath();
    CheckLinkExpiry();

    if (options.updateLink()) {
      RunCampaign();
    } else {
      RunBrowserRole(instance, options);
    }
  }  // COM is released here, before the crash reporter hears of the exit
  crashReport.Exit();
  return 0;
}

}  // namespace orvane
