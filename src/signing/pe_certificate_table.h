// The certificate table of a PE file (data directory 4), where an embedded
// Authenticode signature lives, and the PKCS#7 block of its first entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "signing/signed_file.h"

namespace orvane {

// Results shared by the signature readers; 0 is success.
inline constexpr int kSignatureOk = 0;
inline constexpr int kSignatureUnreadable = -1;     // no file, not a PE, or no table in it
inline constexpr int kSignatureTableTooShort = -2;  // a table of 8 bytes or less
inline constexpr int kSignatureNotPkcs7 = -3;       // the first entry is not revision-2 PKCS#7

// The most table bytes read. Real signatures, time-stamps included, take a
// few kilobytes and the walker cannot read a block above 64 KiB anyway; a
// larger table is refused rather than read into memory.
inline constexpr std::uint32_t kMaxCertificateTableBytes = 1u << 20;

// Reads the whole certificate table of a PE file of fileSize bytes, read by
// offset through readAt. kSignatureOk or kSignatureUnreadable; the file must
// be non-empty and below 4 GiB, and every header offset and the table itself
// must lie inside it.
int ReadPeCertificateTable(std::uint64_t fileSize, const FileReadAt& readAt,
                           std::vector<std::uint8_t>& table);

// The same over a whole image in memory.
int ReadPeCertificateTable(std::span<const std::uint8_t> image, std::vector<std::uint8_t>& table);

// The PKCS#7 block of the table's first entry: the bytes after its 8-byte
// WIN_CERTIFICATE header, no further than the entry's own length says.
// kSignatureOk, kSignatureTableTooShort or kSignatureNotPkcs7.
int FirstPkcs7Block(std::span<const std::uint8_t> table, std::span<const std::uint8_t>& pkcs7);

}  // namespace orvane
