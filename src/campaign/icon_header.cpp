/*
 * Accepts bytes as an .ico head when the reserved word is 0, the type is 1, at least one image is
 * listed, the 16-byte directory fits in the bytes, and each entry's data lies after the directory
 * and inside the bytes.
 */
#include "campaign/icon_header.h"

#include "base/byte_order.h"

namespace orvane {

bool HasIconFileHeader(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeader = 6;
  constexpr std::size_t kEntry = 16;
  if (bytes.size() < kHeader) return false;
  if (ReadLittle16(bytes.data()) != 0 || ReadLittle16(bytes.data() + 2) != 1) return false;
  const std::size_t count = ReadLittle16(bytes.data() + 4);
  // The count is at most 65535, so 6 + count * 16 cannot overflow.
  if (count == 0 || kHeader + count * kEntry > bytes.size()) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeader + i * kEntry;
    // Widened to 64 bits so offset + size cannot wrap; 0xFFFFFFF0 + 0x20 stays past the end
    // instead of becoming 0x10.
    const std::uint64_t size = ReadLittle32(bytes.data() + entry + 8);
    const std::uint64_t offset = ReadLittle32(bytes.data() + entry + 12);
    if (size == 0 || offset < kHeader + count * kEntry || offset + size > bytes.size()) return false;
  }
  return true;
}

}  // namespace orvane
