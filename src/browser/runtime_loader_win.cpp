/*
 * Judges the browser runtime in the installed browser's version folder and loads its ChromeShell
 * entry points for this process. The version, new-runtime and required-file checks take a
 * RuntimeFileOf, so the same tests serve the installed runtime or any folder a caller maps names
 * into. JudgeRuntimeFiles chains them and stops at the first refusal. LoadMainRuntime and
 * LoadChildRuntime fill TheRuntimeLoader's two entries under one mutex, so a later call finds the
 * entry already resolved and loads nothing.
 */
#include "browser/runtime_loader_win.h"

#include <windows.h>

#include <functional>
#include <mutex>

#include "base/file_system_win.h"
#include "base/library_loader_win.h"
#include "base/loaded_module_win.h"
#include "browser/dotted_version.h"
#include "signing/signer_names.h"
#include "base/version_text.h"

namespace orvane {
namespace {

// From this version on, chrome_child.dll and natives_blob.bin may be absent. Compared as dotted
// text: "13.2" against it is 13 = 13, then "2" − "1" = 1, so it counts as new.
constexpr wchar_t kNewRuntimeVersion[] = L"13.1.1001.0";


// Trailing separators go first, so "C:\App\6.0.1\" gives "6.0.1". Text without a separator comes
// back whole, and text made only of separators comes back empty.
std::wstring LastPathElement(std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  const std::size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? folder : folder.substr(slash + 1);
}

bool IsSignedRuntimeFile(const std::wstring& path) {
  return IsExistingFile(path) && IsSignedByMaker(path);
}

// The runtime runs until the process ends: its modules are never freed.
runtime::ChromeShellFunction KeepAndFindEntry(LoadedModule module) {
  // release() keeps the module loaded only when ChromeShell resolves; without the export, the
  // module stays with the wrapper.
  const auto entry = ExportOf<runtime::ChromeShellFunction>(module.get(), runtime::kChromeShellExport);
  if (entry) module.release();
  return entry;
}

// A function-local static, so the mutex exists before its first caller, even one running during
// static construction.
std::mutex& LoaderLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

RuntimeLoader& TheRuntimeLoader() {
  static RuntimeLoader loader;
  return loader;
}

namespace {

std::wstring RuntimeVersionOf(const RuntimeFileOf& fileOf) {
  const std::wstring chrome = fileOf(L"chrome.dll");
  if (!IsExistingFile(chrome)) return {};
  const std::wstring name = LastPathElement(fileOf(L""));
  return name.find(L'.') != std::wstring::npos ? name : ReadFileVersionText(chrome);
}

bool IsNewRuntimeOf(const RuntimeFileOf& fileOf) {
  return IsExistingFile(fileOf(L"chrome.dll")) &&
         CompareDottedVersions(RuntimeVersionOf(fileOf), kNewRuntimeVersion) >= 0;
}

// The runtime's files, less those a new runtime does without, and the
// browser; the first one missing, or kUsable.
RuntimeVerdict RequiredFilesVerdict(const RuntimeFileOf& fileOf, const std::function<bool()>& browserInstalled,
                                    bool newRuntime, std::wstring& missing) {
  // Checked in this order, and the first absent file is the one reported.
  for (const wchar_t* name : {L"chrome.dll", L"chrome_child.dll", L"natives_blob.bin", L"icudtl.dat",
                              L"chrome_100_percent.pak", L"resources.pak"}) {
    const bool optional = newRuntime && (lstrcmpW(name, L"chrome_child.dll") == 0 ||
                                         lstrcmpW(name, L"natives_blob.bin") == 0);
    if (optional || IsExistingFile(fileOf(name))) continue;
    // When fileOf yields empty because no install was found, the bare file name is reported
    // instead of a path.
    missing = fileOf(name).empty() ? std::wstring(name) : fileOf(name);
    return RuntimeVerdict::kMissingFile;
  }
  // Asked only after every file is present, so kNoBrowser also means the files are all there.
  return browserInstalled() ? RuntimeVerdict::kUsable : RuntimeVerdict::kNoBrowser;
}

RuntimeFileOf InstalledRuntimeFile() {
  // Each call searches for the install again through VersionFolderFile.
  return [](const std::wstring& name) { return VersionFolderFile(name); };
}

}  // namespace

std::wstring GetRuntimeVersion() { return RuntimeVersionOf(InstalledRuntimeFile()); }

bool IsNewRuntime() { return IsNewRuntimeOf(InstalledRuntimeFile()); }

bool HasRequiredRuntimeFiles() {
  std::wstring missing;
  return RequiredFilesVerdict(InstalledRuntimeFile(), IsBrowserInstalled, IsNewRuntime(), missing) ==
         RuntimeVerdict::kUsable;
}

RuntimeJudgement JudgeRuntimeFiles(const RuntimeFileOf& fileOf, const std::function<bool()>& browserInstalled) {
  RuntimeJudgement judgement;
  // The install is searched for at every step; the flag is asked for once.
  judgement.newRuntime = IsNewRuntimeOf(fileOf);
  judgement.version = RuntimeVersionOf(fileOf);
  judgement.verdict = RequiredFilesVerdict(fileOf, browserInstalled, judgement.newRuntime, judgement.file);
  // Later steps run only on kUsable, and each one overwrites file with the library it is testing.
  if (judgement.verdict != RuntimeVerdict::kUsable) return judgement;
  const std::wstring chrome = fileOf(L"chrome.dll");
  judgement.file = chrome;
  if (!IsSignedRuntimeFile(chrome)) {
    judgement.verdict = RuntimeVerdict::kNotMakers;
    return judgement;
  }
  // A version that cannot be read is no proof of a recent enough runtime.
  judgement.chromeVersion = ReadFileVersionText(chrome);
  if (judgement.chromeVersion.empty()) {
    judgement.verdict = RuntimeVerdict::kVersionUnread;
    return judgement;
  }
  if (CompareVersions(judgement.chromeVersion, kMinimumChromeDllVersion) < 0) {
    judgement.verdict = RuntimeVerdict::kTooOld;
    return judgement;
  }
  // A new runtime may come without its child library; its child processes
  // then end silently, and the main process need not refuse it.
  const std::wstring child = fileOf(L"chrome_child.dll");
  // The verdict stays kUsable here, with file still naming chrome.dll.
  if (judgement.newRuntime && !IsExistingFile(child)) return judgement;
  judgement.file = child;
  if (!IsSignedRuntimeFile(child)) judgement.verdict = RuntimeVerdict::kNotMakers;
  return judgement;
}

RuntimeJudgement JudgeRuntime() { return JudgeRuntimeFiles(InstalledRuntimeFile(), IsBrowserInstalled); }

bool IsRuntimeUsable() { return JudgeRuntime().verdict == RuntimeVerdict::kUsable; }

RuntimeJudgement JudgeMainRuntimeLibraries(const RuntimeFileOf& fileOf) {
  RuntimeJudgement judgement;
  // On success, file is left naming chrome_elf.dll, the last library looked at.
  for (const wchar_t* name : {L"chrome.dll", L"chrome_elf.dll"}) {
    judgement.file = fileOf(name);
    if (!IsSignedRuntimeFile(judgement.file)) {
      judgement.verdict = RuntimeVerdict::kNotMakers;
      return judgement;
    }
  }
  return judgement;
}

bool LoadMainRuntime() {
  // Tested before taking the lock, so a missing browser returns false even when an entry was
  // resolved earlier.
  if (!IsBrowserInstalled()) return false;
  std::lock_guard guard(LoaderLock());
  RuntimeLoader& loader = TheRuntimeLoader();
  // Both load functions share this lock, so concurrent callers load each library at most once.
  if (loader.mainEntry) return true;
  if (JudgeMainRuntimeLibraries(InstalledRuntimeFile()).verdict != RuntimeVerdict::kUsable) return false;
  const std::wstring chrome = VersionFolderFile(L"chrome.dll");
  const std::wstring elf = VersionFolderFile(L"chrome_elf.dll");
  // chrome.dll expects it loaded for as long as chrome.dll is: never freed.
  LoadLibraryFromPath(elf.c_str());
  loader.mainEntry = KeepAndFindEntry(LoadedModule(LoadLibraryFromPath(chrome.c_str())));
  return loader.mainEntry != nullptr;
}

bool LoadChildRuntime() {
  if (!IsBrowserInstalled()) return false;
  std::lock_guard guard(LoaderLock());
  RuntimeLoader& loader = TheRuntimeLoader();
  if (loader.childEntry) return true;
  const std::wstring child = VersionFolderFile(L"chrome_child.dll");
  // Only the child library's signature is checked here; the checks in JudgeRuntimeFiles are not
  // repeated.
  if (!IsSignedRuntimeFile(child)) return false;
  loader.childEntry = KeepAndFindEntry(LoadedModule(LoadLibraryFromPath(child.c_str())));
  return loader.childEntry != nullptr;
}

}  // namespace orvane
