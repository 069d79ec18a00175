#include "app/crash_report_win.h"

#include <string>

#include "app/library_loader_win.h"
#include "suite/suite_folder_win.h"

namespace orvane {
namespace {

using HookFunction = void(__cdecl*)();

void CallExport(HMODULE module, const char* name) {
  // Export addresses are only usable through a cast to their real type.
  if (auto entry = reinterpret_cast<HookFunction>(
          reinterpret_cast<void (*)()>(GetProcAddress(module, name)))) {
    entry();
  }
}

}  // namespace

void CrashReportHook::Start() {
  const std::wstring path = GetSuiteFolder() + L"\\CrashReport.dll";
  if (!PassesSuiteIntegrityCheck(path)) return;
  module_ = LoadLibraryFromPath(path.c_str());
  if (module_) CallExport(module_, "Initialize");
}

void CrashReportHook::Exit() {
  if (module_) CallExport(module_, "OnExiting");
}

}  // namespace orvane
