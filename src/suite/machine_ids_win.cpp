#include "suite/machine_ids_win.h"

#include <windows.h>

#include "base/file_system_win.h"
#include "suite/machine_id_cache.h"
#include "suite/public_module_win.h"
#include "suite/suite_exports_win.h"

namespace orvane {
namespace {

constexpr DWORD kIdCapacity = MAX_PATH;

std::wstring FetchFromBaseModule(MachineId id) {
  CVelPublicDLLHelper& base = CVelBaseExportFuncs();
  if (!IsExistingFile(base.ModulePath(false))) return {};
  base.Load(false);
  suite::IMachineIdText* object = nullptr;
  const GUID& interfaceId = id == MachineId::kMid ? suite::kMidInterfaceId : suite::kMid2InterfaceId;
  if (FAILED(CreateSuiteObject(interfaceId, reinterpret_cast<void**>(&object))) || !object) return {};
  wchar_t buffer[kIdCapacity] = {};
  std::wstring text;
  if (SUCCEEDED(object->GetText(buffer, kIdCapacity))) {
    buffer[kIdCapacity - 1] = L'\0';  // the module's answer must end inside the buffer
    text = buffer;
  }
  object->Release();
  return text;
}

MachineIdCache& Cache() {
  static MachineIdCache cache(&FetchFromBaseModule);
  return cache;
}

}  // namespace

std::wstring GetMid() { return Cache().Get(MachineId::kMid); }
std::wstring GetMid2() { return Cache().Get(MachineId::kMid2); }

}  // namespace orvane
