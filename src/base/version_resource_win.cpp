/*
 * Reads a file's fixed version from its version resource and formats it as four dotted numbers,
 * most significant first; any failed step gives an empty text.
 */
#include "base/version_resource_win.h"

#include <cwchar>
#include <vector>

namespace orvane {

std::wstring ReadFileVersionText(const wchar_t* path, VersionBlockRead read) {
  if (!path) return {};
  DWORD size = read.blockBytes;
  // With no preset size, the block's reported size is used, and a size of zero or above the cap
  // gives an empty text.
  if (size == 0) {
    DWORD handle = 0;
    size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0 || size > read.maxWholeBlockBytes) return {};
  }
  // DWORD elements: the block's structures need their alignment.
  std::vector<DWORD> block((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!GetFileVersionInfoW(path, 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
      infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  wchar_t text[64] = {};
  // Each 32-bit field holds two 16-bit parts, high word first: an MS of 0x000D0000 and an LS of
  // 0x0000042F give 13.0.0.1071.
  std::swprintf(text, 64, L"%d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  return text;
}

}  // namespace orvane
