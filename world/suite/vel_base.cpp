// The suite's base module as the program sees it: "InitLibs" fills the
// export table, "CreateObject" hands out the suite's objects by interface id.
#include <windows.h>

#include "suite/suite_exports_win.h"

namespace {

// Two services of the real module's table, enough for the program to tell a
// filled table from an empty one.
int WINAPI ModuleVersion() { return 13; }
int WINAPI IsServiceRunning() { return 1; }

}  // namespace

extern "C" __declspec(dllexport) int WINAPI InitLibs(orvane::suite::ExportTable* table) {
  if (!table || table->count < 2) return 1;
  table->entries[0] = reinterpret_cast<void*>(&ModuleVersion);
  table->entries[1] = reinterpret_cast<void*>(&IsServiceRunning);
  table->count = 2;
  return 0;
}

extern "C" __declspec(dllexport) HRESULT WINAPI CreateObject(REFIID interfaceId, void** object) {
  (void)interfaceId;
  if (!object) return E_POINTER;
  *object = nullptr;
  return E_NOINTERFACE;
}

[[maybe_unused]] constexpr orvane::suite::PublicModuleInitLibs kInitLibsType = &InitLibs;
[[maybe_unused]] constexpr orvane::suite::PublicModuleCreateObject kCreateObjectType = &CreateObject;
