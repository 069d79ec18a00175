#include "suite/integrity_check_win.h"

#include <windows.h>

#include <atomic>
#include <vector>

#include "base/file_system_win.h"
#include "signing/signer_names.h"
#include "suite/folder_containment.h"
#include "suite/suite_folder_win.h"

namespace orvane {

const wchar_t kDamagedSuiteTitle[] = L"VelSafe";
const wchar_t kDamagedSuiteText[] =
    L"VelSafe 的程序文件已损坏或被篡改，相关功能无法使用。\n请重新安装 VelSafe 后再试。";

namespace {

// The full path with "." and ".." resolved and short names made long, so
// that containment is decided on what the file system will open.
std::wstring CanonicalPath(const std::wstring& path) {
  wchar_t full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 2) return {};
  std::vector<wchar_t> longer(MAX_PATH * 2, L'\0');
  const DWORD longLength = GetLongPathNameW(full, longer.data(), MAX_PATH * 2);
  if (longLength == 0 || longLength >= MAX_PATH * 2) return full;
  return std::wstring(longer.data(), longLength);
}


void TellSuiteIsDamagedOnce() {
  static std::atomic<bool> told{false};
  if (told.exchange(true)) return;
  MessageBoxW(nullptr, kDamagedSuiteText, kDamagedSuiteTitle,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace

SuiteFileVerdict JudgeSuiteFile(const std::wstring& fullPath) {
  if (fullPath.empty() || !IsExistingFile(fullPath)) return SuiteFileVerdict::kMissing;
  const std::wstring suiteFolder = GetSuiteFolder();
  // Without the suite nothing can be damaged: nothing is trusted either.
  if (suiteFolder.empty()) return SuiteFileVerdict::kNoSuite;
  const std::wstring path = CanonicalPath(fullPath);
  const std::wstring folder = CanonicalPath(suiteFolder);
  if (path.empty() || folder.empty() || !IsInsideFolder(path, folder)) return SuiteFileVerdict::kOutsideSuite;
  // A file of the suite's own folder that is not the maker's means the
  // suite is damaged; files elsewhere are simply not the suite's.
  return IsSignedByMaker(path) ? SuiteFileVerdict::kTrusted : SuiteFileVerdict::kNotMakers;
}

bool PassesSuiteIntegrityCheck(const std::wstring& fullPath) {
  const SuiteFileVerdict verdict = JudgeSuiteFile(fullPath);
  if (verdict == SuiteFileVerdict::kNotMakers) TellSuiteIsDamagedOnce();
  return verdict == SuiteFileVerdict::kTrusted;
}

}  // namespace orvane
