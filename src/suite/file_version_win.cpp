/*
 * Gives version texts. GetFileVersionText reads a file's version resource. GetThemeVersion tries
 * the updater's record by file name, then the marker in the file's last bytes, then the record
 * read with its fallback.
 */
#include "suite/file_version_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>
#include <optional>
#include <string>

#include "base/kernel_handle_win.h"
#include "base/version_resource_win.h"
#include "suite/theme_marker.h"
#include "suite/update_config_win.h"

namespace orvane {
namespace {

// The last bytes of a file, where a theme's marker lives; nothing when the
// file cannot be opened or read.
std::optional<std::string> ReadTail(const wchar_t* path) {
  const KernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  // Reading starts kThemeMarkerWindow bytes before the end, or at 0 when the file is no longer
  // than that, so a short file is read whole.
  const LONGLONG start = size.QuadPart > static_cast<LONGLONG>(kThemeMarkerWindow)
                             ? size.QuadPart - static_cast<LONGLONG>(kThemeMarkerWindow)
                             : 0;
  LARGE_INTEGER position{};
  position.QuadPart = start;
  if (!SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN)) return std::nullopt;
  char buffer[kThemeMarkerWindow] = {};
  DWORD read = 0;
  if (!ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr)) return std::nullopt;
  // Only the bytes actually read go into the result.
  return std::string(buffer, read);
}

bool ReadRecordedVersion(const wchar_t* fileName, wchar_t* output, std::size_t capacity,
                         bool fallback) {
  // A record whose "ver" is empty counts as missing.
  return ReadUpdateCfg(fileName, L"ver", nullptr, output, capacity, fallback) != 0 &&
         output[0] != L'\0';
}

}  // namespace

std::wstring GetFileVersionText(const wchar_t* path) {
  wchar_t own[520] = {};
  if (!path) {
    const DWORD length = GetModuleFileNameW(nullptr, own, 520);
    // A length of 520 means the name was cut short, so that path is not used.
    if (length == 0 || length >= 520) return L"0.0.0.0";
    path = own;
  }
  // The head of the block is enough: the fixed version comes first.
  const std::wstring version = ReadFileVersionText(path, {512});
  return version.empty() ? L"0.0.0.0" : version;
}

bool GetThemeVersion(const wchar_t* path, wchar_t* output, std::size_t capacity) {
  if (!path || !output || capacity == 0) return false;
  // Emptied first, so a failed call leaves output as an empty text.
  output[0] = L'\0';
  // The updater records files by name; a path without a folder names none.
  const wchar_t* separator = std::wcsrchr(path, L'\\');
  // For C:\x\skin.dat the name is skin.dat; a bare skin.dat gives no name, and both record reads
  // are skipped.
  const wchar_t* fileName = separator ? separator + 1 : nullptr;
  if (fileName && ReadRecordedVersion(fileName, output, capacity, false)) return true;

  const std::optional<std::string> tail = ReadTail(path);
  if (!tail) return false;
  if (const auto version = FindThemeVersion(*tail, capacity); version && !version->empty()) {
    // lstrcpynW cuts the text to capacity - 1 characters and ends it with a zero.
    lstrcpynW(output, version->c_str(), static_cast<int>(capacity));
    return true;
  }
  return fileName && ReadRecordedVersion(fileName, output, capacity, true);
}

}  // namespace orvane
