// How the world's account stand-ins meet across processes.
//
// - The account's properties live under HKCU "Software\VelSafe\World\Account",
//   one value per shared-data key ("safe.user_name", "safe.nike_name",
//   "safe.vid", "safe.head_image" as REG_SZ, "safe.account_type" as DWORD),
//   and "token_length" (DWORD): how long the token's T part is.
// - The suite's resident process ("Utils\VelExpHost.exe") holds the named
//   login event while someone is logged in. It owns a hidden window of class
//   kResidentClass; WM_COPYDATA with kLogin or kLogout changes the state.
// - Every experience client (one per process that loaded VelExpClient.dll)
//   owns a hidden window of class kClientClass on its own thread; the
//   resident posts kClientLoggedIn or kClientLoggedOut to each after a change.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>

#include "base/registry_key_win.h"

namespace orvane::world {

inline constexpr wchar_t kAccountKey[] = L"Software\\VelSafe\\World\\Account";
inline constexpr wchar_t kTokenLengthValue[] = L"token_length";
inline constexpr wchar_t kLoginEventName[] = L"{3A8E6F10-5D2C-4b7e-9C41-2F7B8D0E6A93}_exp_login_safe";

inline constexpr wchar_t kResidentClass[] = L"VelSafeAccountResident";
inline constexpr wchar_t kClientClass[] = L"VelExpClientNotify";
inline constexpr ULONG_PTR kLogin = 1;
inline constexpr ULONG_PTR kLogout = 2;
inline constexpr UINT kClientLoggedIn = WM_APP + 1;
inline constexpr UINT kClientLoggedOut = WM_APP + 2;

// The world's account key, opened for reading or made for writing.
class WorldKey {
 public:
  WorldKey(bool write)
      : key_(write ? CreateRegistryKey(HKEY_CURRENT_USER, kAccountKey, KEY_READ | KEY_WRITE)
                   : OpenRegistryKey(HKEY_CURRENT_USER, kAccountKey, KEY_READ)) {}
  HKEY get() const { return key_.get(); }

  bool ReadText(const wchar_t* name, std::wstring& text) const {
    const HKEY key = key_.get();
    if (!key) return false;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return false;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS) {
      return false;
    }
    value.resize(wcsnlen(value.c_str(), value.size()));
    text = std::move(value);
    return true;
  }
  bool ReadDword(const wchar_t* name, DWORD& value) const {
    const HKEY key = key_.get();
    if (!key) return false;
    DWORD type = 0, bytes = sizeof(value);
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) == ERROR_SUCCESS &&
           type == REG_DWORD;
  }
  void WriteText(const wchar_t* name, const std::wstring& text) const {
    RegSetValueExW(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  void WriteDword(const wchar_t* name, DWORD value) const {
    RegSetValueExW(key_.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
  void Delete(const wchar_t* name) const { RegDeleteValueW(key_.get(), name); }

 private:
  RegistryKey key_;
};

// An account as the control tool and the login dialog store it; empty
// optional texts are left out, so reading them fails as on a real suite.
struct WorldAccount {
  std::wstring userName;
  std::wstring nickname;
  bool hasNickname = false;
  std::wstring vid;
  std::wstring avatar;
  DWORD accountType = 0;
  DWORD tokenLength = 32;
};

inline void StoreAccount(const WorldAccount& account) {
  const WorldKey key(true);
  if (!key.get()) return;
  key.WriteText(L"safe.user_name", account.userName);
  if (account.hasNickname) {
    key.WriteText(L"safe.nike_name", account.nickname);
  } else {
    key.Delete(L"safe.nike_name");
  }
  if (!account.vid.empty()) {
    key.WriteText(L"safe.vid", account.vid);
  } else {
    key.Delete(L"safe.vid");
  }
  if (!account.avatar.empty()) {
    key.WriteText(L"safe.head_image", account.avatar);
  } else {
    key.Delete(L"safe.head_image");
  }
  key.WriteDword(L"safe.account_type", account.accountType);
  key.WriteDword(kTokenLengthValue, account.tokenLength);
}

// Tells the resident process to log in or out; false when none runs.
inline bool TellResident(ULONG_PTR change) {
  const HWND resident = FindWindowW(kResidentClass, nullptr);
  if (!resident) return false;
  COPYDATASTRUCT data{};
  data.dwData = change;
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(resident, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                             &answer) != 0 &&
         answer == 1;
}

}  // namespace orvane::world
