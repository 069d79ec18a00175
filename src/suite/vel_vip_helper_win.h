// The suite account as the program keeps it (the record the page sees), the
// suite's login dialog and logout, and the listener through which the
// suite's experience client reports logins and logouts on its own thread.
#pragma once

#include <windows.h>

#include <string>

#include "suite/account_modules_win.h"
#include "suite/account_record.h"

namespace orvane {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The suite holds this event, followed by the application id, while someone is logged in.
inline constexpr wchar_t kLoginStateEventPrefix[] = L"{3A8E6F10-5D2C-4b7e-9C41-2F7B8D0E6A93}_exp_login_";

// Avatar files larger than this give no avatar: the page shows its own.
inline constexpr DWORD kMaxAvatarBytes = 4u * 1024u * 1024u;

class CVelVipHelper final : public idkit::IVelExpClientListener {
 public:
  // The process's account record, created on first use.
  static CVelVipHelper& Instance();

  CVelVipHelper();
  CVelVipHelper(const CVelVipHelper&) = delete;
  CVelVipHelper& operator=(const CVelVipHelper&) = delete;

  // Once per process: the suite's login state, the listener registered, and
  // when logged in the account read.
  void Initialise();

  // One consistent copy of the record, after Initialise: what a reply or a
  // push shows is never half a login and half a logout.
  AccountView View();

  bool IsLoggedIn();
  std::wstring GetDisplayName();
  std::wstring GetVid();
  // The avatar file as Base64; empty when there is none, it is no image,
  // it is larger than kMaxAvatarBytes or cannot be read.
  std::wstring GetAvatarBase64();

  // The window hears WM 0x8301 after each login and 0x8302 after each logout.
  void RegisterWindow(HWND window);

  // The experience client's calls, on its thread.
  void STDMETHODCALLTYPE OnLoggedIn(const wchar_t* appId, intptr_t detail, intptr_t reserved) override;
  void STDMETHODCALLTYPE OnLoggedOut(const wchar_t* appId, intptr_t detail) override;

 private:
  AccountRecord record_;
};

// True when the suite says someone is logged in (its named event exists).
bool SuiteReportsLoggedIn();

// The suite's login dialog, owned by owner; the module's result, 0 when it
// cannot be used. Returns when the dialog closes.
int OpenLoginDialog(HWND owner);

// Logs the suite's account out; the module's result, 0 when it cannot be used.
int Logout();

// The avatar file's bytes as Base64, within kMaxAvatarBytes; empty otherwise.
// The size is checked before the file is decoded as an image (by
// loadsAsImage, GDI+ unless a test counts the calls).
std::wstring AvatarFileBase64(const std::wstring& path);
std::wstring AvatarFileBase64(const std::wstring& path, bool (*loadsAsImage)(const wchar_t* path));

#pragma GCC diagnostic pop

}  // namespace orvane
