// The suite's account modules as the program calls them: the login module
// ("VelLogin.dll"), the experience login manager ("Utils\VelExpLogin.dll"),
// the experience client ("Utils\VelExpClient.dll") and the shared data
// ("Utils\VelExpData.dll"). The world's stand-ins are built from these same
// declarations. Every interface is a table called by slot: never reorder,
// insert or remove an operation. "Object" interfaces take the object as the
// implicit receiver; COM-style ones (STDMETHODCALLTYPE) as first stack
// argument.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

#include <cstdint>

// Slots the program never calls, kept so the later ones fall where the
// modules have them.
#define ORVANE_UNUSED_OBJECT_SLOT(n) \
  virtual void UnusedSlot##n() {}
#define ORVANE_UNUSED_COM_SLOT(n) \
  virtual HRESULT STDMETHODCALLTYPE UnusedSlot##n() { return E_NOTIMPL; }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace orvane::suite {

inline constexpr wchar_t kAccountAppId[] = L"safe";

// The suite's account notifications to the login module's users. Slot 0:
// seven arguments, the fourth an event code, the sixth a text; returns 0.
struct IAccountCallbackW {
  virtual int STDMETHODCALLTYPE OnNotifyOuter(intptr_t source, intptr_t detail, intptr_t reserved, int code,
                                              intptr_t value, const wchar_t* text, intptr_t context) = 0;
};

// The login object's token interface, asked for by kTokenInterfaceId.
inline constexpr GUID kTokenInterfaceId = {
    0x4D7C2A91, 0xF6B3, 0x4E08, {0xA5, 0xD2, 0x8B, 0x1E, 0x9C, 0x3F, 0x0A, 0x64}};

// Token texts are written zero-terminated into the caller's buffer; the
// result is the text's length, or -1 when it does not fit.
inline constexpr int kTokenTextCapacity = 8192;

struct ILoginToken : IUnknown {               // slots 0-2
  ORVANE_UNUSED_COM_SLOT(3) ORVANE_UNUSED_COM_SLOT(4) ORVANE_UNUSED_COM_SLOT(5) ORVANE_UNUSED_COM_SLOT(6)
  ORVANE_UNUSED_COM_SLOT(7) ORVANE_UNUSED_COM_SLOT(8) ORVANE_UNUSED_COM_SLOT(9) ORVANE_UNUSED_COM_SLOT(10)
  ORVANE_UNUSED_COM_SLOT(11) ORVANE_UNUSED_COM_SLOT(12) ORVANE_UNUSED_COM_SLOT(13) ORVANE_UNUSED_COM_SLOT(14)
  ORVANE_UNUSED_COM_SLOT(15) ORVANE_UNUSED_COM_SLOT(16) ORVANE_UNUSED_COM_SLOT(17) ORVANE_UNUSED_COM_SLOT(18)
  ORVANE_UNUSED_COM_SLOT(19) ORVANE_UNUSED_COM_SLOT(20) ORVANE_UNUSED_COM_SLOT(21) ORVANE_UNUSED_COM_SLOT(22)
  ORVANE_UNUSED_COM_SLOT(23) ORVANE_UNUSED_COM_SLOT(24) ORVANE_UNUSED_COM_SLOT(25) ORVANE_UNUSED_COM_SLOT(26)
  ORVANE_UNUSED_COM_SLOT(27) ORVANE_UNUSED_COM_SLOT(28) ORVANE_UNUSED_COM_SLOT(29) ORVANE_UNUSED_COM_SLOT(30)
  ORVANE_UNUSED_COM_SLOT(31) ORVANE_UNUSED_COM_SLOT(32) ORVANE_UNUSED_COM_SLOT(33) ORVANE_UNUSED_COM_SLOT(34)
  ORVANE_UNUSED_COM_SLOT(35) ORVANE_UNUSED_COM_SLOT(36) ORVANE_UNUSED_COM_SLOT(37) ORVANE_UNUSED_COM_SLOT(38)
  ORVANE_UNUSED_COM_SLOT(39) ORVANE_UNUSED_COM_SLOT(40) ORVANE_UNUSED_COM_SLOT(41) ORVANE_UNUSED_COM_SLOT(42)
  ORVANE_UNUSED_COM_SLOT(43) ORVANE_UNUSED_COM_SLOT(44) ORVANE_UNUSED_COM_SLOT(45) ORVANE_UNUSED_COM_SLOT(46)
  ORVANE_UNUSED_COM_SLOT(47)
  virtual int STDMETHODCALLTYPE TokenText(wchar_t* buffer, int capacity) = 0;  // slot 48
};

// A login of one user (COM). Slots 0-2 IUnknown.
struct ILoginObject : IUnknown {
  ORVANE_UNUSED_COM_SLOT(3) ORVANE_UNUSED_COM_SLOT(4)
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;  // slot 5
  ORVANE_UNUSED_COM_SLOT(6) ORVANE_UNUSED_COM_SLOT(7)
  virtual HRESULT STDMETHODCALLTYPE SetCallbacks(IAccountCallbackW* first, IAccountCallbackW* second) = 0;  // slot 8
  // 1: the token is read from this object; else from the token interface.
  virtual int STDMETHODCALLTYPE TokenKind() = 0;  // slot 9
  ORVANE_UNUSED_COM_SLOT(10) ORVANE_UNUSED_COM_SLOT(11) ORVANE_UNUSED_COM_SLOT(12) ORVANE_UNUSED_COM_SLOT(13)
  ORVANE_UNUSED_COM_SLOT(14) ORVANE_UNUSED_COM_SLOT(15) ORVANE_UNUSED_COM_SLOT(16) ORVANE_UNUSED_COM_SLOT(17)
  ORVANE_UNUSED_COM_SLOT(18) ORVANE_UNUSED_COM_SLOT(19) ORVANE_UNUSED_COM_SLOT(20) ORVANE_UNUSED_COM_SLOT(21)
  ORVANE_UNUSED_COM_SLOT(22) ORVANE_UNUSED_COM_SLOT(23) ORVANE_UNUSED_COM_SLOT(24) ORVANE_UNUSED_COM_SLOT(25)
  ORVANE_UNUSED_COM_SLOT(26)
  virtual HRESULT STDMETHODCALLTYPE SetAppId(const wchar_t* appId) = 0;  // slot 27
  ORVANE_UNUSED_COM_SLOT(28)
  virtual HRESULT STDMETHODCALLTYPE SetCredential(const wchar_t* credential) = 0;  // slot 29
  ORVANE_UNUSED_COM_SLOT(30) ORVANE_UNUSED_COM_SLOT(31) ORVANE_UNUSED_COM_SLOT(32) ORVANE_UNUSED_COM_SLOT(33)
  ORVANE_UNUSED_COM_SLOT(34) ORVANE_UNUSED_COM_SLOT(35) ORVANE_UNUSED_COM_SLOT(36) ORVANE_UNUSED_COM_SLOT(37)
  ORVANE_UNUSED_COM_SLOT(38) ORVANE_UNUSED_COM_SLOT(39) ORVANE_UNUSED_COM_SLOT(40) ORVANE_UNUSED_COM_SLOT(41)
  ORVANE_UNUSED_COM_SLOT(42) ORVANE_UNUSED_COM_SLOT(43) ORVANE_UNUSED_COM_SLOT(44) ORVANE_UNUSED_COM_SLOT(45)
  ORVANE_UNUSED_COM_SLOT(46) ORVANE_UNUSED_COM_SLOT(47)
  virtual int STDMETHODCALLTYPE TokenText(wchar_t* buffer, int capacity) = 0;  // slot 48
};

// The login module (COM). Slots 0-2 IUnknown.
struct ILoginModule : IUnknown {
  ORVANE_UNUSED_COM_SLOT(3)
  virtual HRESULT STDMETHODCALLTYPE SetOption(int option, VARIANT value) = 0;  // slot 4
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;                              // slot 5
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;                               // slot 6
  virtual HRESULT STDMETHODCALLTYPE Shutdown() = 0;                           // slot 7
  ORVANE_UNUSED_COM_SLOT(8) ORVANE_UNUSED_COM_SLOT(9) ORVANE_UNUSED_COM_SLOT(10) ORVANE_UNUSED_COM_SLOT(11)
  ORVANE_UNUSED_COM_SLOT(12) ORVANE_UNUSED_COM_SLOT(13) ORVANE_UNUSED_COM_SLOT(14)
  // Slot 15: a login object for the user, or null.
  virtual ILoginObject* STDMETHODCALLTYPE CreateLogin(const wchar_t* userName, int accountType) = 0;
};

inline constexpr int kLoginOptionChannel = 20;
inline constexpr wchar_t kLoginOptionChannelText[] = L"tx5n2h8d";
inline constexpr wchar_t kLoginAppId[] = L"dbm_dcmjn_pslq";
inline constexpr wchar_t kLoginCredential[] = L"wkp7r3m9q";

// "VelLogin.dll" "LoginGetModuleW": not negative and a module on success.
using LoginGetModuleW = HRESULT(WINAPI*)(ILoginModule** module);
inline constexpr char kLoginGetModuleW[] = "LoginGetModuleW";

// The experience login manager (object). The module is unloaded right
// after each call; the manager is never released.
class IVelLoginMgr {
 public:
  ORVANE_UNUSED_OBJECT_SLOT(0) ORVANE_UNUSED_OBJECT_SLOT(1)
  // Slot 2: the modal login dialog owned by the window; returns when it closes.
  virtual int OpenLoginDialog(const wchar_t* appId, std::uint32_t ownerWindow, int style, int reserved) = 0;
  // Slot 3.
  virtual int Logout(const wchar_t* appId, int reserved1, int reserved2, int reserved3) = 0;
};
inline constexpr int kLoginDialogStyle = 4;

using CreateVelLoginMgr = IVelLoginMgr*(WINAPI*)(intptr_t reserved1, intptr_t reserved2);
inline constexpr char kCreateVelLoginMgr[] = "CreateVelLoginMgr";

}  // namespace orvane::suite

namespace idkit {

// The experience client's listener (COM-style calls, no IUnknown): the
// client calls it on a thread of its own.
class IVelExpClientListener {
 public:
  virtual void STDMETHODCALLTYPE OnLoggedIn(const wchar_t* appId, intptr_t detail, intptr_t reserved) = 0;  // 0
  virtual void STDMETHODCALLTYPE OnLoggedOut(const wchar_t* appId, intptr_t detail) = 0;                     // 1
  virtual void STDMETHODCALLTYPE OnEvent2(intptr_t, intptr_t, intptr_t) {}                                // 2
  virtual void STDMETHODCALLTYPE OnEvent3(intptr_t, intptr_t, intptr_t) {}                                // 3
  virtual void STDMETHODCALLTYPE OnEvent4(intptr_t, intptr_t, intptr_t, intptr_t) {}                      // 4
  virtual void STDMETHODCALLTYPE OnEvent5(intptr_t, intptr_t, intptr_t, intptr_t) {}                      // 5
  virtual void STDMETHODCALLTYPE OnEvent6(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) {}            // 6
};

// The experience client (object).
class IVelExpClient {
 public:
  virtual int Connect(int mode) = 0;  // slot 0, called once with kExpClientMode
  ORVANE_UNUSED_OBJECT_SLOT(1) ORVANE_UNUSED_OBJECT_SLOT(2) ORVANE_UNUSED_OBJECT_SLOT(3)
  virtual int RegisterListener(IVelExpClientListener* listener) = 0;  // slot 4
};
inline constexpr int kExpClientMode = 3;

using CreateExpClient = IVelExpClient*(WINAPI*)(const wchar_t* appId, intptr_t reserved);
inline constexpr char kCreateExpClient[] = "CreateExpClient";

// The suite's shared data (object). Keys are "<app id>.<property>".
class IShareData {
 public:
  virtual int Initialise(const wchar_t* appId, intptr_t reserved) = 0;  // slot 0: non-zero on success
  ORVANE_UNUSED_OBJECT_SLOT(1) ORVANE_UNUSED_OBJECT_SLOT(2) ORVANE_UNUSED_OBJECT_SLOT(3)
  ORVANE_UNUSED_OBJECT_SLOT(4) ORVANE_UNUSED_OBJECT_SLOT(5) ORVANE_UNUSED_OBJECT_SLOT(6)
  ORVANE_UNUSED_OBJECT_SLOT(7) ORVANE_UNUSED_OBJECT_SLOT(8) ORVANE_UNUSED_OBJECT_SLOT(9)
  virtual int ReadInt(const wchar_t* key, int* value, int flags) = 0;                        // slot 10
  virtual int ReadText(const wchar_t* key, wchar_t* buffer, int capacity, int flags) = 0;   // slot 11
};
inline constexpr int kShareDataTextCapacity = 4095;

// Answers every read with failure: the account of a machine without the
// shared-data module reads as empty.
class CDefShareData final : public IShareData {
 public:
  int Initialise(const wchar_t*, intptr_t) override { return 1; }
  int ReadInt(const wchar_t*, int*, int) override { return 0; }
  int ReadText(const wchar_t*, wchar_t*, int, int) override { return 0; }
};

using CreateShareData = IShareData*(WINAPI*)(intptr_t reserved1, intptr_t reserved2);
inline constexpr char kCreateShareData[] = "CreateShareData";

}  // namespace idkit

#pragma GCC diagnostic pop
