/*
 * Process helpers built on the process's own token, the desktop shell's token and query handles.
 * Every handle is held in a KernelHandle and closed when it leaves scope. OpenForQuery retries
 * once after enabling the debug privilege. GetProcessImagePath turns the NT device path from
 * GetProcessImageFileNameW into a drive path through a map that is built once per process with
 * QueryDosDeviceW.
 */
#include "base/process_utils_win.h"

#include <psapi.h>

#include <string>

#include "base/device_drive_map.h"
#include "base/kernel_handle_win.h"

namespace orvane {
namespace {

// The smallest caller buffer, in characters, that GetProcessImagePath accepts.
constexpr std::size_t kMinimumImagePathCapacity = 100;
// Characters in the local buffers for the image path and for its long form.
constexpr DWORD kImagePathCapacity = 1024;

// Enables one privilege in an open token; the adjustment's own result.
bool AdjustPrivilege(HANDLE token, const wchar_t* name) {
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) return false;
  // AdjustTokenPrivileges succeeds even when the token lacks the privilege; only GetLastError
  // tells the two apart, as RunAsDesktopUser reads it.
  return AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr) !=
         FALSE;
}

KernelHandle OpenOwnToken(DWORD access) {
  HANDLE token = nullptr;
  // An empty owner on failure.
  if (!OpenProcessToken(GetCurrentProcess(), access, &token)) return KernelHandle();
  return KernelHandle(token);
}

const DeviceDriveMap& Devices() {
  // Built on first use, once per process, so drive letters mapped later are not seen.
  static const DeviceDriveMap devices = [] {
    DeviceDriveMap map;
    // Each letter from a to z is asked as "x:"; letters with no device are skipped.
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
      const wchar_t drive[3] = {letter, L':', L'\0'};
      wchar_t device[MAX_PATH] = {};
      if (QueryDosDeviceW(drive, device, MAX_PATH)) map.Add(device, drive);
    }
    return map;
  }();
  return devices;
}

// Opens a process to ask it about itself (image name, times), enabling the
// debug privilege when the first attempt is refused.
KernelHandle OpenForQuery(DWORD processId) {
  // Limited query access is enough for the image name and the process times.
  KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) {
    // Its result is not used: the second OpenProcess shows whether it helped.
    EnablePrivilege(L"SeDebugPrivilege");
    process.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  }
  return process;
}

}  // namespace

bool EnablePrivilege(const wchar_t* name) {
  const KernelHandle token = OpenOwnToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
  return token && AdjustPrivilege(token.get(), name);
}

bool RunAsDesktopUser(const wchar_t* applicationName, wchar_t* commandLine,
                      STARTUPINFOW* startupInfo, PROCESS_INFORMATION* processInfo) {
  {
    // The token is closed at the end of this block, before the shell's process is opened.
    const KernelHandle token = OpenOwnToken(TOKEN_ADJUST_PRIVILEGES);
    if (!token) return false;
    // The result is not used: GetLastError right after it decides.
    AdjustPrivilege(token.get(), L"SeIncreaseQuotaPrivilege");
    // Success with ERROR_NOT_ALL_ASSIGNED still means the privilege is not held.
    if (GetLastError() != ERROR_SUCCESS) return false;
  }
  // The shell window's process runs as the user at the desktop; with no shell window there is no
  // token to borrow.
  const HWND shell = GetShellWindow();
  if (!shell) return false;
  DWORD shellProcessId = 0;
  GetWindowThreadProcessId(shell, &shellProcessId);
  if (shellProcessId == 0) return false;

  // The owners close the shell process, its token and the duplicate on every return below.
  const KernelHandle shellProcess(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellProcessId));
  if (!shellProcess) return false;
  HANDLE rawShellToken = nullptr;
  if (!OpenProcessToken(shellProcess.get(), TOKEN_DUPLICATE, &rawShellToken)) return false;
  const KernelHandle shellToken(rawShellToken);

  constexpr DWORD kPrimaryTokenAccess = TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_QUERY |
                                        TOKEN_ADJUST_DEFAULT | TOKEN_ADJUST_SESSIONID;
  HANDLE rawPrimary = nullptr;
  // CreateProcessAsUserW needs a primary token, so the shell's token is duplicated as one.
  if (!DuplicateTokenEx(shellToken.get(), kPrimaryTokenAccess, nullptr, SecurityImpersonation,
                        TokenPrimary, &rawPrimary)) {
    return false;
  }
  const KernelHandle primary(rawPrimary);
  // No handles are inherited and the creation flags are 0; null environment and folder take the
  // caller's. The primary token is closed on return.
  return CreateProcessAsUserW(primary.get(), applicationName, commandLine, nullptr, nullptr, FALSE,
                              0, nullptr, nullptr, startupInfo, processInfo) != FALSE;
}

std::optional<std::uint64_t> GetProcessStartTime(DWORD processId) {
  const KernelHandle process = OpenForQuery(processId);
  if (!process) return std::nullopt;
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  if (!GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return std::nullopt;
  // The high half shifted above the low half gives one 64-bit count.
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

bool DeviceToDrivePath(std::wstring& path) { return Devices().ReplaceDevice(path); }

bool GetProcessImagePath(DWORD processId, wchar_t* buffer, std::size_t capacity) {
  // A null buffer or fewer than 100 characters fails before the process is opened.
  if (!buffer || capacity < kMinimumImagePathCapacity) return false;
  const KernelHandle process = OpenForQuery(processId);
  if (!process) return false;
  wchar_t image[kImagePathCapacity] = {};
  const DWORD length = GetProcessImageFileNameW(process.get(), image, kImagePathCapacity);
  if (length == 0) return false;
  // Upper-cased before the device at its front is replaced by a drive letter.
  std::wstring path = ToUpperText(std::wstring(image, length));
  // A device with no drive letter fails the whole call.
  if (!DeviceToDrivePath(path)) return false;
  // A tilde suggests a short 8.3 name; it is expanded only when the long form fits, else the short
  // form stays.
  if (path.find(L'~') != std::wstring::npos) {
    wchar_t longPath[kImagePathCapacity] = {};
    const DWORD longLength = GetLongPathNameW(path.c_str(), longPath, kImagePathCapacity);
    if (longLength > 0 && longLength < kImagePathCapacity) path.assign(longPath, longLength);
  }
  // lstrcpynW copies at most capacity - 1 characters and always ends the text; a cut path still
  // returns true.
  lstrcpynW(buffer, path.c_str(), static_cast<int>(capacity));
  return true;
}

}  // namespace orvane
