// Opening a file whose signature is to be read, the way the check needs it:
// read-only, letting others read it meanwhile, and read by offset.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace orvane {

// Fills buffer from offset of the open file; false unless every byte was read.
using FileReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> buffer)>;

// Opens path for reading with shared read (on Windows: others may read the
// file, no one may write it while it is open) and calls use with its size
// and a reader. The file is closed when use returns. False, without calling
// use, when the file cannot be opened or is not a regular file.
bool ReadFileShared(const std::filesystem::path& path,
                    const std::function<void(std::uint64_t size, const FileReadAt& readAt)>& use);

}  // namespace orvane
