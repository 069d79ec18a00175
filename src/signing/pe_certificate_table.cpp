/*
 * Pulls the embedded signature's bytes out of a PE file. ReadPeCertificateTable parses the headers
 * through PeHeaders, picks the PE32 or PE32+ directory layout from the machine field, and reads
 * the certificate table into the caller's vector. FirstPkcs7Block then takes the PKCS#7 content of
 * the table's first WIN_CERTIFICATE entry as a span over those bytes, without copying. The
 * in-memory overload sends an image down the same path through ImageReadAt.
 */
#include "signing/pe_certificate_table.h"

#include <algorithm>
#include <optional>

#include "base/byte_order.h"
#include "signing/pe_headers.h"

namespace orvane {
namespace {

constexpr std::size_t kWinCertificateHeaderBytes = 8;
constexpr std::uint16_t kWinCertRevision2 = 0x0200;
constexpr std::uint16_t kWinCertTypePkcsSignedData = 2;

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;

}  // namespace

int ReadPeCertificateTable(std::uint64_t fileSize, const FileReadAt& readAt,
                           std::vector<std::uint8_t>& table) {
  table.clear();
  if (fileSize == 0 || fileSize >= kFourGiB) return kSignatureUnreadable;
  const std::optional<PeHeaders> headers = PeHeaders::Read(fileSize, readAt);
  if (!headers) return kSignatureUnreadable;
  // The machine decides the layout, not the optional header's magic: an
  // AMD64 image must hold the whole PE32+ headers.
  const PeLayout layout =
      headers->Machine() == kPeMachineAmd64 ? PeLayout::kPe32Plus : PeLayout::kPe32;
  const std::optional<PeDataDirectory> place = headers->CertificateTable(layout);
  if (!place || place->size > kMaxCertificateTableBytes) return kSignatureUnreadable;
  table.resize(place->size);
  // On a failed read the vector is emptied again, so the caller never sees a half-filled table.
  if (!readAt(place->address, table)) {
    table.clear();
    return kSignatureUnreadable;
  }
  return kSignatureOk;
}

int ReadPeCertificateTable(std::span<const std::uint8_t> image, std::vector<std::uint8_t>& table) {
  return ReadPeCertificateTable(image.size(), ImageReadAt(image), table);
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
  // For example, dwLength 0x1008 in a 0x1010-byte table gives 0x1000 content bytes. A dwLength of
  // 8 or less gives an empty block that still returns kSignatureOk, and a dwLength past the table
  // is cut at the table's end.
  pkcs7 = table.subspan(kWinCertificateHeaderBytes,
                        std::min(table.size() - kWinCertificateHeaderBytes, entryContent));
  return kSignatureOk;
}

}  // namespace orvane
