/*
 * Loads the suite's network module once per process. Ensure takes the lock and, on the first call
 * only, runs Load. Load finds the module in the suite folder, checks its signer, loads it, has
 * InitLibs fill a libcurl function table, and initialises libcurl. state_ keeps the outcome, so
 * later calls return the same functions or an all-null set without retrying.
 */
#include "campaign/net_module_win.h"

#include <string>

#include "base/file_system_win.h"
#include "base/library_loader_win.h"
#include "campaign/net_module_exports_win.h"
#include "signing/signer_names.h"
#include "suite/suite_folder_win.h"
#include "suite/trusted_library_win.h"

namespace orvane {
namespace {

std::wstring NetModulePath() {
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty()) return {};
  std::wstring path = folder + L"\\" + kNetModuleFileName;
  // A path of MAX_PATH characters or more becomes empty, which Load treats as no module.
  return path.size() < MAX_PATH ? path : std::wstring();
}

}  // namespace

// Unloads under the same lock Ensure holds while loading, so the two cannot overlap.
NetModule::~NetModule() {
  std::lock_guard guard(lock_);
  module_.reset();
}

curl::Functions NetModule::Ensure() {
  std::lock_guard guard(lock_);
  if (state_ == State::kNotTried) state_ = Load() ? State::kLoaded : State::kFailed;
  return state_ == State::kLoaded ? functions_ : curl::Functions{};
}

bool NetModule::Load() {
  const std::wstring path = NetModulePath();
  // Only the maker's own module is loaded: code that reads every download
  // must not be whatever file lies under that name. A refusal is silent.
  if (path.empty() || !IsExistingFile(path) || !IsSignedByMaker(path)) return false;
  module_ = LoadedModule(LoadLibraryFromPath(path.c_str(), kAccountAndNetworkModuleSearch));
  if (!module_) return false;
  const auto initLibs = ExportOf<NetModuleInitLibs>(module_.get(), kNetModuleInitLibs);
  // The table is zeroed and its count set before InitLibs, telling the module how many positions
  // it may fill.
  table_ = {};
  table_.count = curl::kTableSize;
  bool loaded = initLibs && initLibs(&table_) >= 0;
  if (loaded) {
    functions_ = curl::FunctionsFromTable(table_);
    loaded = functions_.globalInit && functions_.globalInit(curl::kGlobalWin32) == curl::kOk;
  }
  // Any failure after loading unloads the module and clears the table and functions, so a failed
  // state keeps no stale pointers.
  if (!loaded) {
    module_.reset();
    table_ = {};
    functions_ = {};
  }
  return loaded;
}

NetModule& TheNetModule() {
  static NetModule module;
  return module;
}

}  // namespace orvane
