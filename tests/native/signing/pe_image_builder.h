// PE images written by hand for tests, holding what the PE readers look at:
// the DOS header, the NT headers of the 32- or 64-bit layout and a
// certificate table at the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "der_builder.h"

namespace orvane::test {

inline constexpr std::size_t kNtOffset = 0x80;
inline constexpr std::size_t kHeadersEnd = 0x400;

inline void PutLe16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  PutLe16(bytes, at, value & 0xFFFF);
  PutLe16(bytes, at + 2, value >> 16);
}

// Where data directory entry `index` lies in the image.
inline std::size_t DirectoryAt(bool pe64, std::size_t index) {
  return kNtOffset + 4 + 20 + (pe64 ? 112 : 96) + 8 * index;
}

inline void SetCertificateDirectory(Bytes& image, bool pe64, std::uint32_t offset,
                                    std::uint32_t size) {
  PutLe32(image, DirectoryAt(pe64, 4), offset);
  PutLe32(image, DirectoryAt(pe64, 4) + 4, size);
}

// An image with table (possibly empty: unsigned) after its headers.
inline Bytes PeImage(const Bytes& table, bool pe64) {
  Bytes image(kHeadersEnd, 0);
  PutLe16(image, 0, 0x5A4D);
  PutLe32(image, 0x3C, kNtOffset);
  PutLe32(image, kNtOffset, 0x00004550);  // "PE\0\0"
  PutLe16(image, kNtOffset + 4, pe64 ? 0x8664 : 0x014C);
  PutLe16(image, kNtOffset + 4 + 16, pe64 ? 240 : 224);
  PutLe16(image, kNtOffset + 24, pe64 ? 0x20B : 0x10B);
  PutLe32(image, kNtOffset + 24 + (pe64 ? 108 : 92), 16);  // NumberOfRvaAndSizes
  if (!table.empty()) {
    SetCertificateDirectory(image, pe64, static_cast<std::uint32_t>(image.size()),
                            static_cast<std::uint32_t>(table.size()));
    image.insert(image.end(), table.begin(), table.end());
  }
  return image;
}

}  // namespace orvane::test
