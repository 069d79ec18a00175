/*
 * Parses the fixed front of a PE file through a reader by offset. Read takes the 64-byte DOS
 * header, follows its NT offset and keeps one buffer of up to the PE32+ length of NT headers,
 * together with the file size. Later lookups (Machine, SectionCount, Directory, CertificateTable)
 * read their fields from that buffer without further reads. Fits is the one bounds rule used for
 * the headers, the certificate table and the in-memory reader.
 */
#include "signing/pe_headers.h"

#include <algorithm>

#include "base/byte_order.h"

namespace orvane {
namespace {

constexpr std::size_t kNtOffsetField = 0x3C;
constexpr std::size_t kMachineField = 4;
constexpr std::size_t kSectionCountField = 6;
// Where the data directories begin: after the signature, the 20-byte file
// header and the optional header's fixed part of each layout.
constexpr std::size_t kDirectories32 = 4 + 20 + 96;
// PE32 directory entries start at byte 120 of the NT headers and PE32+ entries at byte 136, so the
// certificate entry, index 4, lies at byte 152 or 168.
constexpr std::size_t kDirectories64 = 4 + 20 + 112;
constexpr std::size_t kDirectoryEntryBytes = 8;

// [offset, offset + length) lies inside a file of fileSize bytes, without
// overflowing on either sum.
bool Fits(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t length) {
  return offset <= fileSize && length <= fileSize - offset;
}

}  // namespace

std::optional<PeHeaders> PeHeaders::Read(std::uint64_t fileSize, const FileReadAt& readAt) {
  std::array<std::uint8_t, kPeDosHeaderBytes> dos{};
  if (!Fits(fileSize, 0, dos.size()) || !readAt(0, dos)) return std::nullopt;
  if (dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;

  PeHeaders headers;
  headers.fileSize_ = fileSize;
  headers.ntOffset_ = ReadLittle32(dos.data() + kNtOffsetField);
  if (!Fits(fileSize, headers.ntOffset_, kPeNtHeaders32Bytes)) return std::nullopt;
  // As much of the larger layout as the file holds, in one read.
  headers.ntBytes_ = static_cast<std::size_t>(
      std::min<std::uint64_t>(kPeNtHeaders64Bytes, fileSize - headers.ntOffset_));
  // Suppose the NT headers sit at 0x80 in a 384-byte file: 256 bytes remain, so ntBytes_ is 256.
  // That is enough for PE32 (248) but not for PE32+ (264), so Directory later refuses the PE32+
  // layout. A 368-byte file leaves 240 bytes and Read already fails.
  if (!readAt(headers.ntOffset_, std::span(headers.nt_.data(), headers.ntBytes_)))
    return std::nullopt;
  return headers;
}

bool PeHeaders::HasNtSignature() const {
  return nt_[0] == 'P' && nt_[1] == 'E' && nt_[2] == 0 && nt_[3] == 0;
}

std::uint16_t PeHeaders::Machine() const { return ReadLittle16(nt_.data() + kMachineField); }

std::uint16_t PeHeaders::SectionCount() const {
  return ReadLittle16(nt_.data() + kSectionCountField);
}

std::optional<PeDataDirectory> PeHeaders::Directory(PeLayout layout, std::size_t index) const {
  const bool pe32 = layout == PeLayout::kPe32;
  if (index >= kPeDirectoryCount || ntBytes_ < (pe32 ? kPeNtHeaders32Bytes : kPeNtHeaders64Bytes))
    return std::nullopt;
  const std::uint8_t* entry =
      nt_.data() + (pe32 ? kDirectories32 : kDirectories64) + index * kDirectoryEntryBytes;
  return PeDataDirectory{ReadLittle32(entry), ReadLittle32(entry + 4)};
}

std::optional<PeDataDirectory> PeHeaders::CertificateTable(PeLayout layout) const {
  const std::optional<PeDataDirectory> table = Directory(layout, kPeCertificateDirectory);
  // A zero offset or a zero size means the file carries no signature, and nullopt is returned.
  if (!table || table->address == 0 || table->size == 0 ||
      !Fits(fileSize_, table->address, table->size))
    return std::nullopt;
  return table;
}

FileReadAt ImageReadAt(std::span<const std::uint8_t> image) {
  return [image](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    // The image is held only as a span, so its bytes must outlive every use of the returned
    // reader.
    if (!Fits(image.size(), offset, buffer.size())) return false;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    return true;
  };
}

}  // namespace orvane
