/*
 * Locates the browser's install by reading installer records from the registry. It first looks in
 * the hive of the user who owns the desktop, when this process runs as SYSTEM in that same
 * session, and then in the current user's hive. Each record is judged as a candidate, and the
 * first one taken gives the path of setup.exe. The executable and folder paths are found by
 * climbing up from that setup path. Executable paths are cached per name behind a mutex; the
 * desktop user's SID is computed once per process.
 */
#include "browser/browser_install_win.h"

#include <windows.h>
#include <sddl.h>
#include <shlwapi.h>

#include <cwchar>
#include <functional>
#include <mutex>
#include <vector>

#include "base/file_system_win.h"
#include "base/kernel_handle_win.h"
#include "base/local_memory_win.h"
#include "base/registry_text_win.h"
#include "base/version_resource_win.h"

namespace orvane {
namespace {

constexpr wchar_t kClientStateKey[] =
    L"Software\\Vel\\Velbrow6\\Update\\ClientState\\{7C1D4E2A-9B36-4F05-8A21-3E6F0D5B9C47}";
constexpr wchar_t kChromeKey[] = L"Software\\Vel\\Velbrow6\\Chrome";
constexpr wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Velbrow6.exe";
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velbrow6";
// This is the upper bound, in bytes, passed on for reading an executable's version resource.
constexpr DWORD kMaxVersionInfoSize = 0x3FFF;

// A registry string of any length (its size asked first), up to its first
// zero; empty when absent.
std::wstring ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* value) {
  // A missing value reads as empty, which the callers treat as "nothing recorded".
  return orvane::ReadRegistryText(root, key.c_str(), value, {0, false}).value_or(L"");
}

// Both ends are trimmed: L"\\C:\\App\\" gives L"C:\\App". Text made only of backslashes gives
// empty, and the npos check keeps substr from running with npos.
std::wstring TrimBackslashes(std::wstring text) {
  const std::size_t first = text.find_first_not_of(L'\\');
  if (first == std::wstring::npos) return {};
  const std::size_t last = text.find_last_not_of(L'\\');
  return text.substr(first, last - first + 1);
}


bool Is64BitImage(const std::wstring& path) {
  DWORD type = 0;
  // This is false when the file is not an executable GetBinaryTypeW recognises, as well as for
  // 32-bit images.
  return GetBinaryTypeW(path.c_str(), &type) && type == SCS_64BIT_BINARY;
}

// "<folder>\<version>\Installer\setup.exe" for an install folder holding a
// usable browser executable, named after that executable's version.
void JudgeInstallFolder(const std::wstring& folder, BrowserCandidate& candidate) {
  // The folder is stored even when empty, so a visitor can see what was read. An empty folder
  // leaves the outcome as it was.
  candidate.folder = folder;
  if (folder.empty()) return;
  // This is set before the loop so that a folder holding neither executable reports kNoExecutable.
  candidate.outcome = BrowserCandidateOutcome::kNoExecutable;
  // The first name is preferred. If it is a 64-bit image, the outcome becomes kOnly64Bit and the
  // second name is tried. If the second name is missing, kOnly64Bit remains.
  for (const wchar_t* name : {L"Velbrow.exe", L"Velbrowcore.exe"}) {
    const std::wstring executable = folder + L"\\" + name;
    if (!IsExistingFile(executable)) continue;
    // A 64-bit browser cannot host its runtime in this 32-bit process.
    if (lstrcmpW(name, L"Velbrow.exe") == 0 && Is64BitImage(executable)) {
      candidate.outcome = BrowserCandidateOutcome::kOnly64Bit;
      continue;
    }
    candidate.executable = executable;
    candidate.setup = folder + L"\\" + ReadFileVersionText(executable) + L"\\Installer\\setup.exe";
    candidate.outcome = BrowserCandidateOutcome::kTaken;
    return;
  }
}

// A place the installer records the browser, with what it holds.
BrowserCandidate ReadRecord(HKEY root, std::wstring key, const wchar_t* value) {
  BrowserCandidate candidate;
  candidate.root = root;
  candidate.key = std::move(key);
  candidate.value = value;
  candidate.recorded = ReadRegistryText(root, candidate.key, value);
  return candidate;
}

// One search: the four places the installer records the browser, in order,
// each offered to visit until it answers false.
bool VisitUnder(HKEY root, const std::wstring& prefix, HKEY uninstallRoot,
                const std::function<bool(const BrowserCandidate&)>& visit) {
  // This first record names setup.exe directly, so it is not judged as a folder.
  BrowserCandidate state = ReadRecord(root, prefix + kClientStateKey, L"UninstallString");
  if (!state.recorded.empty()) {
    // The installer's own record is taken as it stands.
    state.setup = state.recorded;
    state.outcome = BrowserCandidateOutcome::kTaken;
  }
  // Returning false from visit stops the search here, and the later records are not read at all.
  if (!visit(state)) return false;

  BrowserCandidate last = ReadRecord(root, prefix + kChromeKey, L"last_install_path");
  const std::wstring lastInstall = TrimBackslashes(last.recorded);
  // The recorded path is trimmed before the fixed subfolder is appended. An empty record leaves
  // this candidate unjudged.
  if (!lastInstall.empty()) JudgeInstallFolder(lastInstall + L"\\Velbrow6\\Application", last);
  if (!visit(last)) return false;

  BrowserCandidate appPath = ReadRecord(root, prefix + kAppPathsKey, L"Path");
  JudgeInstallFolder(TrimBackslashes(appPath.recorded), appPath);
  if (!visit(appPath)) return false;

  // Only this record is read from uninstallRoot, so a caller could send it to a different hive
  // than the others.
  BrowserCandidate uninstall = ReadRecord(uninstallRoot, prefix + kUninstallKey, L"InstallLocation");
  JudgeInstallFolder(TrimBackslashes(uninstall.recorded), uninstall);
  return visit(uninstall);
}

std::wstring JoinPath(const std::wstring& base, const wchar_t* first, const std::wstring& second) {
  // A base at or beyond MAX_PATH gives empty rather than being cut short by the fixed buffer.
  if (base.empty() || base.size() >= MAX_PATH) return {};
  wchar_t path[MAX_PATH] = {};
  lstrcpynW(path, base.c_str(), MAX_PATH);
  if (!PathAppendW(path, first)) return {};
  if (!second.empty() && !PathAppendW(path, second.c_str())) return {};
  return path;
}

// The SID is found only for a process running as SYSTEM. In that case it is read from the token of
// the desktop shell's process, and only if that process is in this process's session. Any failing
// step gives empty.
std::wstring ComputeDesktopUserSid() {
  wchar_t user[MAX_PATH + 1] = {};
  DWORD length = MAX_PATH + 1;
  // The user name is compared without regard to case.
  if (!GetUserNameW(user, &length) || lstrcmpiW(user, L"SYSTEM") != 0) return {};
  const HWND desktop = FindWindowW(L"Progman", L"Program Manager");
  DWORD desktopProcess = 0;
  if (!desktop || !GetWindowThreadProcessId(desktop, &desktopProcess)) return {};
  DWORD desktopSession = 0;
  DWORD ownSession = 0;
  if (!ProcessIdToSessionId(desktopProcess, &desktopSession) ||
      !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) || desktopSession != ownSession) {
    return {};
  }
  const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, desktopProcess));
  if (!process) return {};
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY | TOKEN_IMPERSONATE, &rawToken)) return {};
  const KernelHandle token(rawToken);
  // A fixed, aligned buffer holds the TOKEN_USER. If it is too small, GetTokenInformation fails
  // and the result is empty.
  alignas(8) BYTE buffer[260] = {};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof(buffer), &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return {};
  // The string is copied into the returned wstring before owned releases it.
  const LocalMemory<wchar_t*> owned(text);
  return text;
}

}  // namespace

const std::wstring& DesktopUserSid() {
  // This is computed once, at the first call, by a function-local static. An empty result is kept
  // as well, so it is never looked for again.
  static const std::wstring sid = ComputeDesktopUserSid();
  return sid;
}

std::wstring ReadFileVersionText(const std::wstring& path) {
  return ReadFileVersionText(path.c_str(), {0, kMaxVersionInfoSize});
}

void VisitBrowserCandidates(const std::function<bool(const BrowserCandidate&)>& visit) {
  const std::wstring& sid = DesktopUserSid();
  // A visit that stops under the desktop user's hive ends the whole search. Otherwise the current
  // user's hive is searched next.
  if (!sid.empty() && !VisitUnder(HKEY_USERS, sid + L"\\", HKEY_USERS, visit)) return;
  // The process's own user: its keys live under HKEY_CURRENT_USER without a prefix.
  VisitUnder(HKEY_CURRENT_USER, L"", HKEY_CURRENT_USER, visit);
}

std::wstring FindBrowserSetup() {
  std::wstring found;
  VisitBrowserCandidates([&](const BrowserCandidate& candidate) {
    // Candidates that are not taken are passed over. The first taken one supplies setup and stops
    // the search.
    if (candidate.outcome != BrowserCandidateOutcome::kTaken) return true;
    found = candidate.setup;
    return false;
  });
  return found;
}

// An executable of the install folder, kept once found: an empty answer is
// looked for again next time.
class KeptExecutablePath {
 public:
  explicit KeptExecutablePath(const wchar_t* name) : name_(name) {}
  std::wstring Get() {
    std::lock_guard guard(lock_);
    // The search runs under the lock, so concurrent first callers wait and then find the stored
    // path.
    if (path_.empty()) path_ = JoinPath(FindBrowserSetup(), L"..\\..\\..", name_);
    return path_;
  }

 private:
  const wchar_t* name_;
  std::mutex lock_;
  std::wstring path_;
};

std::wstring GetBrowserExePath() {
  // Each executable name has its own cache.
  static KeptExecutablePath path(L"Velbrow.exe");
  return path.Get();
}

std::wstring GetBrowserCorePath() {
  static KeptExecutablePath path(L"Velbrowcore.exe");
  return path.Get();
}

std::wstring VersionFolderFile(const std::wstring& name) { return VersionFolderFileOfSetup(FindBrowserSetup(), name); }

std::wstring AppFolderFile(const std::wstring& name) { return AppFolderFileOfSetup(FindBrowserSetup(), name); }

std::wstring VersionFolderFileOfSetup(const std::wstring& setup, const std::wstring& name) {
  // Two levels up from setup.exe is the version folder.
  return JoinPath(setup, L"..\\..", name);
}

std::wstring AppFolderFileOfSetup(const std::wstring& setup, const std::wstring& name) {
  // Three levels up from setup.exe is the install folder that holds the executables.
  return JoinPath(setup, L"..\\..\\..", name);
}

bool IsBrowserInstalled() {
  // True when either of the two executables exists.
  return IsExistingFile(GetBrowserExePath()) || IsExistingFile(GetBrowserCorePath());
}

}  // namespace orvane
