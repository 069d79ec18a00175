// The suite's experience login manager: slot 2 shows a modal login dialog
// owned by the caller's window, where a user name and a nickname are typed
// and confirmed (the login then reaches every process through the resident
// process); slot 3 logs out.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "account_world_win.h"
#include "suite/account_modules_win.h"

// The suite's interfaces end through their modules, never through a destructor.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

using namespace orvane::world;

constexpr int kUserNameEdit = 101;
constexpr int kNicknameEdit = 102;
HMODULE thisModule = nullptr;

// A dialog template in memory: DLGTEMPLATE, then its items, each aligned.
class DialogTemplate {
 public:
  DialogTemplate(const wchar_t* title, short width, short height, int items) {
    DLGTEMPLATE head{};
    head.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    head.cdit = static_cast<WORD>(items);
    head.cx = width;
    head.cy = height;
    Append(&head, sizeof(head));
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(title);
    Word(9);
    Text(L"MS Shell Dlg");
  }
  void Item(WORD classAtom, int id, const wchar_t* text, DWORD style, short x, short y, short cx, short cy) {
    Align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<WORD>(id);
    Append(&item, sizeof(item));
    Word(0xFFFF);
    Word(classAtom);
    Text(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* get() {
    Align(4);
    return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
  }

 private:
  void Append(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  void Word(WORD value) { Append(&value, sizeof(value)); }
  void Text(const wchar_t* text) { Append(text, static_cast<std::size_t>(lstrlenW(text) + 1) * sizeof(wchar_t)); }
  void Align(std::size_t to) {
    while (bytes_.size() % to) bytes_.push_back(0);
  }
  std::vector<std::uint8_t> bytes_;
};

constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// A VID for the user, stable for the name.
std::wstring VidFor(const std::wstring& userName) {
  std::uint32_t state = 2166136261u;
  for (const wchar_t c : userName) state = (state ^ static_cast<std::uint32_t>(c)) * 16777619u;
  return std::to_wstring(100000000u + state % 900000000u);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  if (LOWORD(wParam) == IDOK) {
    WorldAccount account;
    account.userName = ItemText(dialog, kUserNameEdit);
    if (account.userName.empty()) {
      MessageBeep(MB_ICONWARNING);
      return TRUE;
    }
    account.nickname = ItemText(dialog, kNicknameEdit);
    account.hasNickname = !account.nickname.empty();
    account.vid = VidFor(account.userName);
    StoreAccount(account);
    EndDialog(dialog, TellResident(kLogin) ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

class LoginMgr final : public orvane::suite::IVelLoginMgr {
 public:
  int OpenLoginDialog(const wchar_t* appId, std::uint32_t ownerWindow, int, int) override {
    if (!appId || lstrcmpW(appId, L"safe") != 0) return 0;
    DialogTemplate form(L"VelSafe 登录", 200, 92, 6);
    form.Item(kStatic, -1, L"用户名", SS_LEFT, 8, 10, 50, 10);
    form.Item(kEdit, kUserNameEdit, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 8, 130, 14);
    form.Item(kStatic, -1, L"昵称", SS_LEFT, 8, 32, 50, 10);
    form.Item(kEdit, kNicknameEdit, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 30, 130, 14);
    form.Item(kButton, IDOK, L"登录", BS_DEFPUSHBUTTON | WS_TABSTOP, 86, 66, 50, 16);
    form.Item(kButton, IDCANCEL, L"取消", BS_PUSHBUTTON | WS_TABSTOP, 140, 66, 50, 16);
    const HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(ownerWindow));
    const INT_PTR result = DialogBoxIndirectParamW(thisModule, form.get(), IsWindow(owner) ? owner : nullptr,
                                                   DialogProc, 0);
    return result == 1 ? 1 : 0;
  }
  int Logout(const wchar_t* appId, int, int, int) override {
    if (!appId || lstrcmpW(appId, L"safe") != 0) return 0;
    return TellResident(kLogout) ? 1 : 0;
  }
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) thisModule = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) orvane::suite::IVelLoginMgr* WINAPI CreateVelLoginMgr(intptr_t, intptr_t) {
  // Lives in the module's data: the caller unloads the module after each
  // call and never releases the manager.
  static LoginMgr manager;
  return &manager;
}
