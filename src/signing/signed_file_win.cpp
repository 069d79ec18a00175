/*
 * The Windows side of ReadFileShared. It opens the path with read sharing only and accepts only
 * disk files. It gives use a reader that reads at explicit offsets through an OVERLAPPED position;
 * that reader is valid only while use runs.
 */
#include <windows.h>

#include <algorithm>

#include "base/kernel_handle_win.h"
#include "signing/signed_file.h"

namespace orvane {

bool ReadFileShared(const std::filesystem::path& path,
                    const std::function<void(std::uint64_t size, const FileReadAt& readAt)>& use) {
  KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;

  const FileReadAt readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
      const std::uint64_t at = offset + done;
      OVERLAPPED position{};
      position.Offset = static_cast<DWORD>(at);
      position.OffsetHigh = static_cast<DWORD>(at >> 32);
      // ReadFile takes a DWORD count, so large buffers are read in pieces of at most 1 MiB. A read
      // that returns 0 bytes before the buffer is full fails.
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 20));
      DWORD got = 0;
      if (!ReadFile(file.get(), buffer.data() + done, chunk, &got, &position) || got == 0)
        return false;
      done += got;
    }
    return true;
  };
  use(static_cast<std::uint64_t>(size.QuadPart), readAt);
  return true;
}

}  // namespace orvane
