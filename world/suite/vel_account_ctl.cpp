// The world's account control, for tests, the demo and a person trying it:
//   VelAccountCtl start                 starts the suite's resident process
//   VelAccountCtl stop                  logs out, then ends it
//   VelAccountCtl login --user NAME [--nick TEXT] [--vid TEXT]
//                 [--avatar PATH] [--type N] [--token-length N]
//   VelAccountCtl logout
//   VelAccountCtl status                the state, one "key: value" a line
// A login or logout reaches every running experience client, and so every
// running Orvane, as a push. Exit status: 0 done, 1 the resident is not
// running (or did not start), 2 a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "account_world_win.h"
#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"

namespace {

using namespace orvane::world;

void Print(const std::wstring& line) {
  const std::string utf8 = orvane::WideToUtf8(line + L"\n");
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::wstring ResidentPath() {
  wchar_t folder[1024] = {};
  DWORD bytes = sizeof(folder) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe", L"Path",
                   RRF_RT_REG_SZ, nullptr, folder, &bytes) != ERROR_SUCCESS) {
    return {};
  }
  return std::wstring(folder) + L"\\Utils\\VelExpHost.exe";
}

bool WaitFor(bool running, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while ((FindWindowW(kResidentClass, nullptr) != nullptr) != running) {
    if (GetTickCount64() > deadline) return false;
    Sleep(50);
  }
  return true;
}

int Start() {
  if (FindWindowW(kResidentClass, nullptr)) return 0;
  std::wstring path = ResidentPath();
  if (path.empty()) return 1;
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                      &startup, &info)) {
    return 1;
  }
  const orvane::KernelHandle process(info.hProcess), thread(info.hThread);
  return WaitFor(true, 15000) ? 0 : 1;
}

int Stop() {
  const HWND resident = FindWindowW(kResidentClass, nullptr);
  if (!resident) return 0;
  DWORD id = 0;
  GetWindowThreadProcessId(resident, &id);
  const orvane::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  // As the suite does when it exits: running programs hear the logout
  // before the resident goes, rather than find the login event gone.
  const orvane::KernelHandle loggedIn(OpenEventW(SYNCHRONIZE, FALSE, kLoginEventName));
  if (loggedIn) TellResident(kLogout);
  PostMessageW(resident, WM_CLOSE, 0, 0);
  if (process) WaitForSingleObject(process.get(), 10000);
  return WaitFor(false, 5000) ? 0 : 1;
}

int Status() {
  const orvane::KernelHandle event(OpenEventW(SYNCHRONIZE, FALSE, kLoginEventName));
  Print(std::wstring(L"resident: ") + (FindWindowW(kResidentClass, nullptr) ? L"running" : L"stopped"));
  Print(std::wstring(L"logged_in: ") + (event ? L"1" : L"0"));
  const WorldKey key(false);
  for (const wchar_t* name : {L"safe.user_name", L"safe.nike_name", L"safe.vid", L"safe.head_image"}) {
    std::wstring value;
    if (key.ReadText(name, value)) Print(std::wstring(name + 5) + L": " + value);
  }
  DWORD number = 0;
  if (key.ReadDword(L"safe.account_type", number)) Print(L"account_type: " + std::to_wstring(number));
  if (key.ReadDword(kTokenLengthValue, number)) Print(L"token_length: " + std::to_wstring(number));
  return 0;
}

bool Number(const wchar_t* text, DWORD& value) {
  wchar_t* end = nullptr;
  const unsigned long parsed = wcstoul(text, &end, 10);
  if (!*text || *end || parsed > 100000) return false;
  value = static_cast<DWORD>(parsed);
  return true;
}

int Login(int count, wchar_t** args) {
  WorldAccount account;
  for (int i = 0; i + 1 < count; i += 2) {
    const std::wstring option = args[i];
    const wchar_t* value = args[i + 1];
    if (option == L"--user") {
      account.userName = value;
    } else if (option == L"--nick") {
      account.nickname = value;
      account.hasNickname = true;
    } else if (option == L"--vid") {
      account.vid = value;
    } else if (option == L"--avatar") {
      account.avatar = value;
    } else if (option == L"--type") {
      if (!Number(value, account.accountType)) return 2;
    } else if (option == L"--token-length") {
      if (!Number(value, account.tokenLength) || account.tokenLength > 4000) return 2;
    } else {
      return 2;
    }
  }
  if (count % 2 != 0 || account.userName.empty()) return 2;
  if (!FindWindowW(kResidentClass, nullptr)) return 1;
  StoreAccount(account);
  return TellResident(kLogin) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"start" && argc == 2) return Start();
  if (command == L"stop" && argc == 2) return Stop();
  if (command == L"status" && argc == 2) return Status();
  if (command == L"logout" && argc == 2) return TellResident(kLogout) ? 0 : 1;
  if (command == L"login") return Login(argc - 2, argv + 2);
  Print(L"usage: VelAccountCtl start|stop|status|logout|login --user NAME [--nick TEXT] [--vid TEXT] "
        L"[--avatar PATH] [--type N] [--token-length N]");
  return 2;
}
