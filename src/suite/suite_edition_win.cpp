/*
 * Detects the installed suite's edition from files in its folder and in the antivirus folder, and
 * keeps the result in an atomic for the process. It also decides whether the account panel may be
 * used by checking a fixed table of components against minimum versions. File versions and theme
 * versions come from separate readers but are compared the same way.
 */
#include "suite/suite_edition_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <atomic>
#include <cwchar>
#include <string>

#include "base/registry_key_win.h"
#include "suite/file_version_win.h"
#include "suite/suite_edition.h"
#include "suite/suite_folder_win.h"
#include "base/version_text.h"

namespace orvane {
namespace {

bool FolderHas(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return false;
  wchar_t path[MAX_PATH] = {};
  // swprintf returns a negative value when the joined path does not fit in MAX_PATH, so an
  // overlong name answers false rather than probing a cut-off path.
  if (std::swprintf(path, MAX_PATH, L"%ls\\%ls", folder.c_str(), name.c_str()) < 0) return false;
  return PathFileExistsW(path) != FALSE;
}

unsigned ComputeSuiteEdition() {
  const std::wstring folder = GetSuiteFolderWithBackslash();
  // Without a suite folder the edition is 0, and that value is cached like any other.
  if (folder.empty()) return 0;
  return DecideSuiteEdition([&](const std::wstring& name) { return FolderHas(folder, name); },
                            [](const std::wstring& name) {
                              // The antivirus folder is read from the registry on each probe, and
                              // only when DecideSuiteEdition reaches that check.
                              return FolderHas(GetAntivirusFolderWithBackslash(), name);
                            });
}

enum class VersionSource { kFileVersion, kThemeVersion };

struct ComponentRequirement {
  const wchar_t* relativePath;
  VersionSource source;
  const wchar_t* minimum;
};

// Every row must exist and meet its minimum; the order only decides which failure is found first.
constexpr ComponentRequirement kIdPanelRequirements[] = {
    {L"\\VelLogin.dll", VersionSource::kFileVersion, L"13.0.0.1071"},
    {L"\\Utils\\VelUHelper.exe", VersionSource::kFileVersion, L"13.0.0.1071"},
    {L"\\Utils\\IdPanel.exe", VersionSource::kFileVersion, L"1.0.0.1210"},
    {L"\\Config\\newui\\themes\\default\\idkitNewVipX\\idkit_hy_theme.ui",
     VersionSource::kThemeVersion, L"13.0.0.1061"},
    {L"\\VelUCenter.dll", VersionSource::kFileVersion, L"13.0.0.1080"},
    {L"\\Config\\newui\\themes\\default\\theme.xml", VersionSource::kThemeVersion, L"13.0.0.1071"},
    {L"\\Utils\\Skin\\IdWebPane.uiz", VersionSource::kThemeVersion, L"1.1.0.1001"},
    {L"\\fetchkit.exe", VersionSource::kFileVersion, L"3.0.0.1800"},
};

std::wstring ComponentVersion(const std::wstring& path, VersionSource source) {
  if (source == VersionSource::kFileVersion) return GetFileVersionText(path.c_str());
  // Theme versions are read into a 512-character buffer. A failed read gives an empty text, which
  // fails the requirement.
  wchar_t version[512] = {};
  return GetThemeVersion(path.c_str(), version, 512) ? std::wstring(version) : std::wstring();
}

bool MeetsRequirement(const std::wstring& folder, const ComponentRequirement& row) {
  const std::wstring path = folder + row.relativePath;
  if (!PathFileExistsW(path.c_str())) return false;
  const std::wstring version = ComponentVersion(path, row.source);
  // A file without a version resource reads as 0.0.0.0, older than any minimum.
  return !version.empty() && CompareVersions(version, row.minimum) >= 0;
}

}  // namespace

unsigned DetectSuiteEdition() {
  // Computed without a lock: a race only computes the same value twice.
  static std::atomic<unsigned> edition{kEditionUnknown};
  // kEditionUnknown (0xFFFF) means not yet computed. DecideSuiteEdition never answers it, so once
  // a value is stored it is never recomputed.
  unsigned value = edition.load();
  if (value == kEditionUnknown) {
    value = ComputeSuiteEdition();
    edition.store(value);
  }
  return value;
}

bool IsSpeedEdition() {
  const RegistryKey suite = OpenRegistryKey(HKEY_CURRENT_USER, L"SOFTWARE\\VelSafe");
  // A missing key or value reads as 0, so the answer is false.
  return ReadRegistryDword(suite.get(), L"safe_kvik").value_or(0) != 0;
}

int IsIdPanelUsable() {
  const std::wstring folder = GetSuiteFolder();
  // This check needs the suite folder to exist and uses it without a trailing backslash, since
  // each row's path starts with its own.
  if (folder.empty() || !PathFileExistsW(folder.c_str())) return 0;
  for (const ComponentRequirement& row : kIdPanelRequirements) {
    if (!MeetsRequirement(folder, row)) return 0;
  }
  return 1;
}

}  // namespace orvane
