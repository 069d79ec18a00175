/*
 * Reads the install folders of the suite and of the antivirus product from the Path value of each
 * App Paths key under HKLM. Each caller passes its own byte limit, registry view and growth
 * setting. A missing key or value gives an empty folder.
 */
#include "suite/suite_folder_win.h"

#include <windows.h>
#include <shlwapi.h>

#include "base/registry_key_win.h"

namespace orvane {
namespace {

constexpr wchar_t kSuiteAppPath[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe";
constexpr wchar_t kAntivirusAppPath[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Velshield.exe";

std::wstring WithBackslash(const std::wstring& folder) {
  // A folder of 259 characters or more comes back unchanged, since 258 characters is the most that
  // leaves room for the backslash and the terminator in MAX_PATH; an empty folder stays empty.
  if (folder.empty() || folder.size() >= MAX_PATH - 1) return folder;
  wchar_t buffer[MAX_PATH] = {};
  lstrcpynW(buffer, folder.c_str(), MAX_PATH);
  PathAddBackslashW(buffer);
  return buffer;
}

std::wstring ReadPath(const wchar_t* key, REGSAM access, DWORD maxBytes, bool grow) {
  const RegistryKey opened = OpenRegistryKey(HKEY_LOCAL_MACHINE, key, access);
  return ReadRegistryString(opened.get(), L"Path", maxBytes, grow).value_or(std::wstring());
}

}  // namespace

std::wstring GetSuiteFolder() {
  // The first size asked is (MAX_PATH + 1) × 2 = 522 bytes; this is the only reader that passes
  // grow as true.
  return ReadPath(kSuiteAppPath, KEY_READ, (MAX_PATH + 1) * sizeof(wchar_t), true);
}

std::wstring GetSuiteFolderWithBackslash() {
  return WithBackslash(ReadPath(kSuiteAppPath, KEY_READ, 520, false));
}

std::wstring GetSuiteFolder32() {
  // The 32-bit view and the 518-byte limit match what the update-configuration fallback reads.
  return ReadPath(kSuiteAppPath, KEY_READ | KEY_WOW64_32KEY, 518, false);
}

std::wstring GetAntivirusFolderWithBackslash() {
  return WithBackslash(ReadPath(kAntivirusAppPath, KEY_READ, 520, false));
}

}  // namespace orvane
