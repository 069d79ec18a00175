/*
 * Loads one of the suite's public modules at most once per helper, behind the trusted loader, and
 * keeps its CreateObject entry and, when InitLibs exists, its export table. Later calls answer the
 * first outcome under the helper's lock. CreateSuiteObject routes object creation through the base
 * module's helper.
 */
#include "suite/public_module_win.h"

#include "suite/trusted_library_win.h"
#include "suite/suite_folder_win.h"

namespace orvane {

CVelPublicDLLHelper::~CVelPublicDLLHelper() = default;

std::wstring CVelPublicDLLHelper::ModulePath(bool requireDrivePath) const {
  const std::wstring path = GetSuiteFolder() + L"\\" + moduleName_;
  // A path of MAX_PATH characters or more counts as no path, so Load refuses it.
  if (path.size() >= MAX_PATH) return {};
  // For example, "C:\Vel\VelBase.dll" passes, while "\\server\Vel\VelBase.dll" fails because its
  // second character is '\'.
  if (requireDrivePath && (path.size() < 2 || path[1] != L':')) return {};
  return path;
}

bool CVelPublicDLLHelper::Load(bool requireDrivePath) {
  const std::wstring path = ModulePath(requireDrivePath);
  if (path.empty()) return false;
  std::lock_guard guard(lock_);
  // Only the first call with a usable path loads, and its outcome, success or failure, is kept in
  // loaded_. A call whose path comes out empty returns false without recording an attempt.
  if (!attempted_) {
    attempted_ = true;
    loaded_ = LoadOnce(path);
  }
  return loaded_;
}

bool CVelPublicDLLHelper::LoadOnce(const std::wstring& path) {
  module_ = LoadedModule(LoadTrustedLibrary(path.c_str()));
  if (!module_) return false;
  const auto initLibs = ExportOf<suite::PublicModuleInitLibs>(module_.get(), suite::kInitLibs);
  createObject_ = ExportOf<suite::PublicModuleCreateObject>(module_.get(), suite::kCreateObject);
  bool keep = false;
  if (initLibs) {
    // The table offers all 256 slots. InitLibs leaves in count how many it filled, and ExportEntry
    // checks against that count.
    exports_.count = 256;
    keep = initLibs(&exports_) == 0;
  } else {
    // A module without InitLibs is kept only when it has CreateObject.
    keep = createObject_ != nullptr;
  }
  if (!keep) {
    // A refused module is unloaded and its pointers and table cleared, so nothing is left pointing
    // into it.
    module_.reset();
    createObject_ = nullptr;
    exports_ = {};
  }
  return keep;
}

suite::PublicModuleCreateObject CVelPublicDLLHelper::createObject() const {
  std::lock_guard guard(lock_);
  // Null until a load succeeded, even if a failed attempt had found the export.
  return loaded_ ? createObject_ : nullptr;
}

void* CVelPublicDLLHelper::ExportEntry(std::uint32_t index) const {
  std::lock_guard guard(lock_);
  // Two limits apply: count as InitLibs left it, and the array's 256 slots.
  if (!loaded_ || index >= exports_.count || index >= 256) return nullptr;
  return exports_.entries[index];
}

CVelPublicDLLHelper& CVelBaseExportFuncs() {
  static CVelPublicDLLHelper helper(L"VelBase.dll");
  return helper;
}

CVelPublicDLLHelper& CVelConfExportFuncs() {
  static CVelPublicDLLHelper helper(L"VelConf.dll");
  return helper;
}

CVelPublicDLLHelper& CVelUtilExportFuncs() {
  static CVelPublicDLLHelper helper(L"VelUtil.dll");
  return helper;
}

// Here the base module must sit on a drive-letter path; FetchFromBaseModule loads it without that
// demand.
bool EnsureBaseModule() { return CVelBaseExportFuncs().Load(true); }

HRESULT CreateSuiteObject(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const suite::PublicModuleCreateObject create = CVelBaseExportFuncs().createObject();
  // The answer is the module's own HRESULT. Without a loaded module it is E_FAIL, with *object
  // already null.
  return create ? create(interfaceId, object) : E_FAIL;
}

}  // namespace orvane
