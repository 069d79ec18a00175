#include "browser/runtime_loader_win.h"

#include <windows.h>

#include <mutex>

#include "base/file_system_win.h"
#include "base/library_loader_win.h"
#include "base/loaded_module_win.h"
#include "browser/dotted_version.h"
#include "signing/signer_names.h"
#include "base/version_text.h"

namespace orvane {
namespace {

constexpr wchar_t kNewRuntimeVersion[] = L"13.1.1001.0";
constexpr wchar_t kMinimumChromeDllVersion[] = L"10.0.1215.0";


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
  const auto entry = ExportOf<runtime::ChromeShellFunction>(module.get(), runtime::kChromeShellExport);
  if (entry) module.release();
  return entry;
}

std::mutex& LoaderLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

RuntimeLoader& TheRuntimeLoader() {
  static RuntimeLoader loader;
  return loader;
}

std::wstring GetRuntimeVersion() {
  const std::wstring chrome = VersionFolderFile(L"chrome.dll");
  if (!IsExistingFile(chrome)) return {};
  const std::wstring name = LastPathElement(VersionFolderFile(L""));
  return name.find(L'.') != std::wstring::npos ? name : ReadFileVersionText(chrome);
}

bool IsNewRuntime() {
  return IsExistingFile(VersionFolderFile(L"chrome.dll")) &&
         CompareDottedVersions(GetRuntimeVersion(), kNewRuntimeVersion) >= 0;
}

namespace {

// The runtime's files, less those a new runtime does without, and the browser.
bool RequiredFilesPresent(bool newRuntime) {
  for (const wchar_t* name : {L"chrome.dll", L"chrome_child.dll", L"natives_blob.bin", L"icudtl.dat",
                              L"chrome_100_percent.pak", L"resources.pak"}) {
    const bool optional = newRuntime && (lstrcmpW(name, L"chrome_child.dll") == 0 ||
                                         lstrcmpW(name, L"natives_blob.bin") == 0);
    if (!optional && !IsExistingFile(VersionFolderFile(name))) return false;
  }
  return IsBrowserInstalled();
}

}  // namespace

bool HasRequiredRuntimeFiles() { return RequiredFilesPresent(IsNewRuntime()); }

bool IsRuntimeUsable() {
  // The install is searched for at every step; the flag is asked for once.
  const bool newRuntime = IsNewRuntime();
  if (!RequiredFilesPresent(newRuntime)) return false;
  const std::wstring chrome = VersionFolderFile(L"chrome.dll");
  if (!IsSignedRuntimeFile(chrome)) return false;
  // A version that cannot be read is no proof of a recent enough runtime.
  const std::wstring chromeVersion = ReadFileVersionText(chrome);
  if (chromeVersion.empty() || CompareVersions(chromeVersion, kMinimumChromeDllVersion) < 0) return false;
  // A new runtime may come without its child library; its child processes
  // then end silently, and the main process need not refuse it.
  const std::wstring child = VersionFolderFile(L"chrome_child.dll");
  if (newRuntime && !IsExistingFile(child)) return true;
  return IsSignedRuntimeFile(child);
}

bool LoadMainRuntime() {
  if (!IsBrowserInstalled()) return false;
  std::lock_guard guard(LoaderLock());
  RuntimeLoader& loader = TheRuntimeLoader();
  if (loader.mainEntry) return true;
  const std::wstring chrome = VersionFolderFile(L"chrome.dll");
  const std::wstring elf = VersionFolderFile(L"chrome_elf.dll");
  if (!IsSignedRuntimeFile(chrome) || !IsSignedRuntimeFile(elf)) return false;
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
  if (!IsSignedRuntimeFile(child)) return false;
  loader.childEntry = KeepAndFindEntry(LoadedModule(LoadLibraryFromPath(child.c_str())));
  return loader.childEntry != nullptr;
}

}  // namespace orvane
