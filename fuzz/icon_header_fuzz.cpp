// The campaign's icon comes from the CDN and is checked before the shell is
// given it: any bytes must be judged without a read outside them, and an
// accepted file must hold every image its directory names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "campaign/icon_header.h"

namespace {

std::uint32_t Little32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact copy, so that AddressSanitizer sees the end of the bytes.
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (!orvane::HasIconFileHeader(bytes)) return 0;

  const std::size_t count = static_cast<std::size_t>(bytes[4] | bytes[5] << 8);
  const std::size_t directoryEnd = 6 + 16 * count;
  if (count == 0 || directoryEnd > bytes.size()) __builtin_trap();
  std::size_t imagesEnd = directoryEnd;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes.data() + 6 + 16 * i;
    const std::uint64_t imageSize = Little32(entry + 8);
    const std::uint64_t offset = Little32(entry + 12);
    // Every image lies after the directory and inside the file.
    if (imageSize == 0 || offset < directoryEnd || offset + imageSize > bytes.size()) __builtin_trap();
    imagesEnd = std::max<std::size_t>(imagesEnd, static_cast<std::size_t>(offset + imageSize));
  }
  // Whatever follows the last image does not matter, and the file cut just
  // before that image's end no longer holds it.
  std::vector<std::uint8_t> longer(bytes);
  longer.push_back(0);
  if (!orvane::HasIconFileHeader(longer)) __builtin_trap();
  const std::span<const std::uint8_t> cut(bytes.data(), imagesEnd - 1);
  if (orvane::HasIconFileHeader(cut)) __builtin_trap();
  return 0;
}
