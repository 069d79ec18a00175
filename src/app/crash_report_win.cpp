#include "app/crash_report_win.h"

#include <string>

#include "base/library_loader_win.h"
#include "suite/integrity_check_win.h"
#include "suite/suite_exports_win.h"
#include "suite/suite_folder_win.h"

namespace orvane {
namespace {

template <typename Function>
void CallExport(HMODULE module, const char* name) {
  // Export addresses are only usable through a cast to their real type.
  if (auto entry = reinterpret_cast<Function>(
          reinterpret_cast<void (*)()>(GetProcAddress(module, name)))) {
    entry();
  }
}

}  // namespace

void CrashReportHook::Start() {
  const std::wstring path = GetSuiteFolder() + L"\\CrashReport.dll";
  if (!PassesSuiteIntegrityCheck(path)) return;
  module_ = LoadLibraryFromPath(path.c_str());
  if (module_) CallExport<suite::CrashReportInitialize>(module_, suite::kCrashReportInitialize);
}

void CrashReportHook::Exit() {
  if (module_) CallExport<suite::CrashReportOnExiting>(module_, suite::kCrashReportOnExiting);
}

}  // namespace orvane
