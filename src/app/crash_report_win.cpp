#include "app/crash_report_win.h"

#include <string>

#include "base/library_loader_win.h"
#include "base/loaded_module_win.h"
#include "suite/integrity_check_win.h"
#include "suite/suite_exports_win.h"
#include "suite/suite_folder_win.h"

namespace orvane {
namespace {

template <typename Function>
void CallExport(HMODULE module, const char* name) {
  if (auto entry = ExportOf<Function>(module, name)) entry();
}

}  // namespace

void CrashReportHook::Start() {
  const std::wstring path = GetSuiteFolder() + L"\\CrashReport.dll";
  if (!PassesSuiteIntegrityCheck(path)) return;
  // Kept for the life of the process: its handlers may run to the last moment.
  module_ = LoadLibraryFromPath(path.c_str());
  if (module_) CallExport<suite::CrashReportInitialize>(module_, suite::kCrashReportInitialize);
}

void CrashReportHook::Exit() {
  if (module_) CallExport<suite::CrashReportOnExiting>(module_, suite::kCrashReportOnExiting);
}

}  // namespace orvane
