/*
 * Answers Mid and Mid2 by asking the suite's base module for a COM-style object per identifier and
 * reading its text into a fixed buffer. A process-wide cache, built on first use, sits in front,
 * so a non-empty answer is fetched only once.
 */
#include "suite/machine_ids_win.h"

#include <windows.h>

#include "base/file_system_win.h"
#include "base/com_ptr_win.h"
#include "suite/machine_id_cache.h"
#include "suite/public_module_win.h"
#include "suite/suite_exports_win.h"

namespace orvane {
namespace {

constexpr DWORD kIdCapacity = MAX_PATH;

std::wstring FetchFromBaseModule(MachineId id) {
  CVelPublicDLLHelper& base = CVelBaseExportFuncs();
  if (!IsExistingFile(base.ModulePath(false))) return {};
  // The result is not checked here. If the load failed, CreateSuiteObject answers E_FAIL and the
  // identifier comes back empty.
  base.Load(false);
  ComPtr<suite::IMachineIdText> object;
  const GUID& interfaceId = id == MachineId::kMid ? suite::kMidInterfaceId : suite::kMid2InterfaceId;
  if (FAILED(CreateSuiteObject(interfaceId, object.put_void())) || !object) return {};
  wchar_t buffer[kIdCapacity] = {};
  if (FAILED(object->GetText(buffer, kIdCapacity))) return {};
  // GetText is asked for at most kIdCapacity characters, so cutting the last slot keeps even a
  // full buffer terminated.
  buffer[kIdCapacity - 1] = L'\0';  // the module's answer must end inside the buffer
  return buffer;
}

MachineIdCache& Cache() {
  static MachineIdCache cache(&FetchFromBaseModule);
  return cache;
}

}  // namespace

std::wstring GetMid() { return Cache().Get(MachineId::kMid); }
std::wstring GetMid2() { return Cache().Get(MachineId::kMid2); }

}  // namespace orvane
