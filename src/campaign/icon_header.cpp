#include "campaign/icon_header.h"

namespace orvane {
namespace {

std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

}  // namespace

bool HasIconFileHeader(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeader = 6;
  constexpr std::size_t kEntry = 16;
  if (bytes.size() < kHeader) return false;
  if (Little(bytes, 0, 2) != 0 || Little(bytes, 2, 2) != 1) return false;
  const std::size_t count = Little(bytes, 4, 2);
  if (count == 0 || kHeader + count * kEntry > bytes.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeader + i * kEntry;
    const std::uint64_t size = Little(bytes, entry + 8, 4);
    const std::uint64_t offset = Little(bytes, entry + 12, 4);
    if (size == 0 || offset < kHeader + count * kEntry || offset + size > bytes.size()) return false;
  }
  return true;
}

}  // namespace orvane
