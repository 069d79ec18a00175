#include "suite/executable_image_win.h"

#include <windows.h>

#include <array>
#include <cstdint>

#include "base/kernel_handle_win.h"
#include "suite/executable_image.h"

namespace orvane {
namespace {

// Exactly buffer's size in bytes at offset, or false.
template <std::size_t Size>
bool ReadAt(HANDLE file, std::uint32_t offset, std::array<std::uint8_t, Size>& buffer) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  DWORD read = 0;
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
         ReadFile(file, buffer.data(), static_cast<DWORD>(Size), &read, nullptr) && read == Size;
}

}  // namespace

bool IsExecutableImageFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::array<std::uint8_t, kDosHeaderBytes> dosHeader{};
  if (!ReadAt(file.get(), 0, dosHeader)) return false;
  const std::optional<std::uint32_t> offset = NtHeadersOffset(dosHeader);
  std::array<std::uint8_t, kNtHeadersBytes> ntHeaders{};
  return offset && ReadAt(file.get(), *offset, ntHeaders) && AreNtHeaders(ntHeaders);
}

}  // namespace orvane
