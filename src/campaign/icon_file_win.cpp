#include "campaign/icon_file_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "base/gdiplus_win.h"
#include "campaign/icon_header.h"

namespace orvane {
namespace {

// ImageFormatIcon.
constexpr GUID kImageFormatIcon = {0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// The file's own header, for systems whose GDI+ decodes an icon into a
// bitmap and names that bitmap's format instead (Wine does).
bool StartsLikeAnIconFile(const std::wstring& path) {
  constexpr std::size_t kMaxIconBytes = 16 * 1024 * 1024;
  std::ifstream in{std::filesystem::path(path), std::ios::binary};
  std::vector<std::uint8_t> bytes;
  char chunk[8192];
  while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > kMaxIconBytes) return false;
  }
  return HasIconFileHeader(bytes);
}

}  // namespace

bool IsIconFile(const std::wstring& path) {
  if (path.empty() || !PathFileExistsW(path.c_str())) return false;
  const std::optional<GUID> format = LoadedImageFormat(path.c_str());
  if (!format) return false;
  return IsEqualGUID(*format, kImageFormatIcon) || StartsLikeAnIconFile(path);
}

}  // namespace orvane
