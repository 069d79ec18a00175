// The suite's public modules (VelBase.dll and its siblings), loaded once per
// process through the trusted loader.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "base/loaded_module_win.h"
#include "suite/suite_exports_win.h"

namespace orvane {

class CVelPublicDLLHelper {
 public:
  explicit CVelPublicDLLHelper(const wchar_t* moduleName) : moduleName_(moduleName) {}
  virtual ~CVelPublicDLLHelper();
  CVelPublicDLLHelper(const CVelPublicDLLHelper&) = delete;
  CVelPublicDLLHelper& operator=(const CVelPublicDLLHelper&) = delete;

  // Loads the module from the suite folder once; later calls answer the
  // first outcome. requireDrivePath refuses folders that are not "X:\...".
  bool Load(bool requireDrivePath);

  // The module's full path in the suite folder, or empty.
  std::wstring ModulePath(bool requireDrivePath) const;

  suite::PublicModuleCreateObject createObject() const;
  // An export-table entry, usable only after a successful load and when
  // "InitLibs" filled it.
  void* ExportEntry(std::uint32_t index) const;

 private:
  bool LoadOnce(const std::wstring& path);

  const wchar_t* moduleName_;
  LoadedModule module_;
  suite::PublicModuleCreateObject createObject_ = nullptr;
  suite::ExportTable exports_{};
  mutable std::mutex lock_;
  bool attempted_ = false;
  bool loaded_ = false;
};

// One helper per public module; only the base module is ever loaded.
CVelPublicDLLHelper& CVelBaseExportFuncs();
CVelPublicDLLHelper& CVelConfExportFuncs();
CVelPublicDLLHelper& CVelUtilExportFuncs();

// True when VelBase.dll is loaded.
bool EnsureBaseModule();

// Calls the base module's "CreateObject"; E_FAIL without the module.
HRESULT CreateSuiteObject(REFIID interfaceId, void** object);

}  // namespace orvane
