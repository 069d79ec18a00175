/*
 * Opens the file for reading while letting others keep it open for reading and writing, then hands
 * its size and a positioned reader to IsExecutableImage.
 */
#include "suite/executable_image_win.h"

#include <windows.h>

#include <cstdint>
#include <span>

#include "base/kernel_handle_win.h"
#include "suite/executable_image.h"

namespace orvane {

bool IsExecutableImageFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  // A negative reported size cannot become the unsigned size the check needs.
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
  // Exactly the buffer's size in bytes at offset, or false.
  const FileReadAt readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    // Each call seeks before reading, so reads may come at any offset and in any order.
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    return SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) &&
           ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) &&
           read == buffer.size();
  };
  return IsExecutableImage(static_cast<std::uint64_t>(size.QuadPart), readAt);
}

}  // namespace orvane
