#include "signing/pe_certificate_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_order.h"

namespace orvane {
namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr std::size_t kDosHeaderBytes = 64;
constexpr std::size_t kNtHeadersOffsetField = 0x3C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
// Signature, file header and optional header of each layout.
constexpr std::size_t kNtHeaders32Bytes = 248;
constexpr std::size_t kNtHeaders64Bytes = 264;
constexpr std::size_t kMachineField = 4;
// Data directory 4 (the certificate table): file offset, then size.
constexpr std::size_t kCertificateDirectory32 = 4 + 20 + 96 + 4 * 8;
constexpr std::size_t kCertificateDirectory64 = 4 + 20 + 112 + 4 * 8;

constexpr std::size_t kWinCertificateHeaderBytes = 8;
constexpr std::uint16_t kWinCertRevision2 = 0x0200;
constexpr std::uint16_t kWinCertTypePkcsSignedData = 2;

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;

}  // namespace

int ReadPeCertificateTable(std::uint64_t fileSize, const FileReadAt& readAt,
                           std::vector<std::uint8_t>& table) {
  table.clear();
  if (fileSize == 0 || fileSize >= kFourGiB) return kSignatureUnreadable;
  const auto fits = [fileSize](std::uint64_t offset, std::uint64_t length) {
    return offset <= fileSize && length <= fileSize - offset;
  };

  std::array<std::uint8_t, kDosHeaderBytes> dos{};
  if (!fits(0, dos.size()) || !readAt(0, dos)) return kSignatureUnreadable;
  if (ReadLittle16(dos.data()) != kDosSignature) return kSignatureUnreadable;
  const std::uint64_t ntOffset = ReadLittle32(dos.data() + kNtHeadersOffsetField);

  std::array<std::uint8_t, kNtHeaders64Bytes> nt{};
  if (!fits(ntOffset, kNtHeaders32Bytes) ||
      !readAt(ntOffset, std::span(nt.data(), kNtHeaders32Bytes)))
    return kSignatureUnreadable;
  std::size_t directory = kCertificateDirectory32;
  if (ReadLittle16(nt.data() + kMachineField) == kMachineAmd64) {
    if (!fits(ntOffset, kNtHeaders64Bytes) || !readAt(ntOffset, nt)) return kSignatureUnreadable;
    directory = kCertificateDirectory64;
  }

  const std::uint64_t offset = ReadLittle32(nt.data() + directory);
  const std::uint64_t size = ReadLittle32(nt.data() + directory + 4);
  if (offset == 0 || size == 0 || !fits(offset, size)) return kSignatureUnreadable;
  if (size > kMaxCertificateTableBytes) return kSignatureUnreadable;
  table.resize(static_cast<std::size_t>(size));
  if (!readAt(offset, table)) {
    table.clear();
    return kSignatureUnreadable;
  }
  return kSignatureOk;
}

int ReadPeCertificateTable(std::span<const std::uint8_t> image, std::vector<std::uint8_t>& table) {
  const FileReadAt readAt = [image](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    if (offset > image.size() || buffer.size() > image.size() - offset) return false;
    std::memcpy(buffer.data(), image.data() + offset, buffer.size());
    return true;
  };
  return ReadPeCertificateTable(image.size(), readAt, table);
}

int FirstPkcs7Block(std::span<const std::uint8_t> table, std::span<const std::uint8_t>& pkcs7) {
  pkcs7 = {};
  if (table.size() <= kWinCertificateHeaderBytes) return kSignatureTableTooShort;
  const std::uint32_t entryLength = ReadLittle32(table.data());
  if (ReadLittle16(table.data() + 4) != kWinCertRevision2 ||
      ReadLittle16(table.data() + 6) != kWinCertTypePkcsSignedData)
    return kSignatureNotPkcs7;
  // dwLength counts the header too; an entry may be shorter than the table,
  // never longer.
  const std::size_t entryContent =
      entryLength > kWinCertificateHeaderBytes ? entryLength - kWinCertificateHeaderBytes : 0;
  pkcs7 = table.subspan(kWinCertificateHeaderBytes,
                        std::min(table.size() - kWinCertificateHeaderBytes, entryContent));
  return kSignatureOk;
}

}  // namespace orvane
