// Files with a version resource of the test's choosing: a copy of a small
// system module, its version block replaced.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"

namespace orvane::test {

// The smallest version block that VerQueryValueW reads at "\": the
// VS_VERSIONINFO header and its fixed file information, no strings.
inline std::vector<BYTE> VersionBlock(WORD a, WORD b, WORD c, WORD d) {
  constexpr wchar_t kKey[] = L"VS_VERSION_INFO";
  constexpr std::size_t kHeader = 6 + sizeof(kKey);          // 38 bytes
  constexpr std::size_t kValueOffset = (kHeader + 3) & ~std::size_t{3};  // 40
  std::vector<BYTE> block(kValueOffset + sizeof(VS_FIXEDFILEINFO), 0);
  const WORD lengths[3] = {static_cast<WORD>(block.size()), sizeof(VS_FIXEDFILEINFO), 0};
  std::memcpy(block.data(), lengths, sizeof(lengths));
  std::memcpy(block.data() + 6, kKey, sizeof(kKey));
  VS_FIXEDFILEINFO info{};
  info.dwSignature = 0xFEEF04BD;
  info.dwStrucVersion = 0x00010000;
  info.dwFileVersionMS = (DWORD{a} << 16) | b;
  info.dwFileVersionLS = (DWORD{c} << 16) | d;
  info.dwProductVersionMS = info.dwFileVersionMS;
  info.dwProductVersionLS = info.dwFileVersionLS;
  info.dwFileOS = VOS_NT_WINDOWS32;
  info.dwFileType = VFT_DLL;
  std::memcpy(block.data() + kValueOffset, &info, sizeof(info));
  return block;
}

// Copies a small system module to path and gives it version a.b.c.d.
inline bool MakeVersionedFile(const std::wstring& path, WORD a, WORD b, WORD c, WORD d) {
  wchar_t system[MAX_PATH] = {};
  if (!GetSystemDirectoryW(system, MAX_PATH)) return false;
  if (!CopyFileW((std::wstring(system) + L"\\version.dll").c_str(), path.c_str(), FALSE)) return false;
  HANDLE update = BeginUpdateResourceW(path.c_str(), FALSE);
  if (!update) return false;
  std::vector<BYTE> block = VersionBlock(a, b, c, d);
  const bool updated =
      UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
                      MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), block.data(),
                      static_cast<DWORD>(block.size())) != FALSE;
  return EndUpdateResourceW(update, !updated) != FALSE && updated;
}

// A file without a version resource.
inline bool MakePlainFile(const std::wstring& path, const std::string& content = "plain") {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                   nullptr) != FALSE &&
         written == content.size();
}

}  // namespace orvane::test
