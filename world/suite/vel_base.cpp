// The suite's base module as the program sees it: "InitLibs" fills the
// export table, "CreateObject" hands out the suite's objects by interface id:
// the two machine-identifier objects. Each CreateObject and GetText call is
// noted, "<call> <Mid|Mid2|other> <process id>", in "%TEMP%\VelBaseCalls.log",
// so a test can count how often a process fetched an identifier.
#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <new>
#include <string>

#include "base/registry_key_win.h"
#include "suite/suite_exports_win.h"
#include "world_trace_win.h"

namespace {

using orvane::suite::IMachineIdText;

// Two services of the real module's table, enough for the program to tell a
// filled table from an empty one.
int WINAPI ModuleVersion() { return 13; }
int WINAPI IsServiceRunning() { return 1; }

void Trace(const wchar_t* call, const wchar_t* which) {
  orvane::world::AppendTrace(L"VelBaseCalls.log", std::wstring(call) + L" " + which + L" " +
                                                      std::to_wstring(GetCurrentProcessId()));
}

// Each identifier is a digest of its own salt and the installation's
// MachineGuid: stable for the machine, different between the identifiers.
struct Identifier {
  const wchar_t* name;
  const GUID* interfaceId;
  ALG_ID digest;
  const char* salt;
};

constexpr Identifier kIdentifiers[] = {
    {L"Mid", &orvane::suite::kMidInterfaceId, CALG_MD5, "VelSafe.Mid:"},
    {L"Mid2", &orvane::suite::kMid2InterfaceId, CALG_SHA1, "VelSafe.Mid2:"},
};

const Identifier* IdentifierFor(REFIID interfaceId) {
  for (const Identifier& identifier : kIdentifiers) {
    if (IsEqualGUID(interfaceId, *identifier.interfaceId)) return &identifier;
  }
  return nullptr;
}

// Windows makes MachineGuid once per installation; on 64-bit Windows it
// lives in the 64-bit view only, which a 32-bit module must ask for.
bool ReadMachineGuid(std::string& guid) {
  const orvane::RegistryKey key = orvane::OpenRegistryKey(
      HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", KEY_QUERY_VALUE | KEY_WOW64_64KEY);
  if (!key) return false;
  char value[128] = {};
  DWORD size = sizeof(value) - 1;
  DWORD type = 0;
  const LONG read = RegQueryValueExA(key.get(), "MachineGuid", nullptr, &type,
                                     reinterpret_cast<BYTE*>(value), &size);
  if (read != ERROR_SUCCESS || type != REG_SZ) return false;
  guid = value;  // zero-ended: the buffer was cleared and one byte kept back
  return !guid.empty();
}

// The digest of text as upper-case hex, through the system's CryptoAPI.
bool HexDigest(ALG_ID algorithm, const std::string& text, std::wstring& hex) {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    return false;
  }
  bool made = false;
  HCRYPTHASH hash = 0;
  if (CryptCreateHash(provider, algorithm, 0, 0, &hash)) {
    BYTE value[64] = {};
    DWORD size = sizeof(value);
    if (CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()),
                      static_cast<DWORD>(text.size()), 0) &&
        CryptGetHashParam(hash, HP_HASHVAL, value, &size, 0)) {
      constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
      hex.clear();
      for (DWORD i = 0; i < size; ++i) {
        hex += kDigits[value[i] >> 4];
        hex += kDigits[value[i] & 0x0F];
      }
      made = true;
    }
    CryptDestroyHash(hash);
  }
  CryptReleaseContext(provider, 0);
  return made;
}

// COM interfaces declare no destructor: their objects end through Release,
// never through delete on an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class MachineIdObject final : public IMachineIdText {
 public:
  explicit MachineIdObject(const Identifier& identifier) : identifier_(identifier) {}
  MachineIdObject(const MachineIdObject&) = delete;
  MachineIdObject& operator=(const MachineIdObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualGUID(interfaceId, __uuidof(IUnknown)) ||
        IsEqualGUID(interfaceId, *identifier_.interfaceId)) {
      *object = static_cast<IMachineIdText*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }

  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetText(wchar_t* buffer, DWORD capacity) override {
    Trace(L"GetText", identifier_.name);
    if (!buffer) return E_POINTER;
    // A caller that reads the buffer despite a failure finds it empty.
    if (capacity > 0) buffer[0] = L'\0';
    std::string guid;
    if (!ReadMachineGuid(guid)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::wstring text;
    if (!HexDigest(identifier_.digest, identifier_.salt + guid, text)) return E_FAIL;
    if (text.size() >= capacity) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return S_OK;
  }

 private:
  ~MachineIdObject() = default;  // only Release ends the object

  const Identifier& identifier_;
  LONG references_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace

extern "C" __declspec(dllexport) int WINAPI InitLibs(orvane::suite::ExportTable* table) {
  if (!table || table->count < 2) return 1;
  table->entries[0] = reinterpret_cast<void*>(&ModuleVersion);
  table->entries[1] = reinterpret_cast<void*>(&IsServiceRunning);
  table->count = 2;
  return 0;
}

extern "C" __declspec(dllexport) HRESULT WINAPI CreateObject(REFIID interfaceId, void** object) {
  const Identifier* identifier = IdentifierFor(interfaceId);
  Trace(L"CreateObject", identifier ? identifier->name : L"other");
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!identifier) return E_NOINTERFACE;
  auto* created = new (std::nothrow) MachineIdObject(*identifier);
  if (!created) return E_OUTOFMEMORY;
  *object = static_cast<IMachineIdText*>(created);
  return S_OK;
}

[[maybe_unused]] constexpr orvane::suite::PublicModuleInitLibs kInitLibsType = &InitLibs;
[[maybe_unused]] constexpr orvane::suite::PublicModuleCreateObject kCreateObjectType = &CreateObject;
