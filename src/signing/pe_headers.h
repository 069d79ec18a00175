// The headers at the front of a PE file: the DOS header, the NT signature,
// the file header and the optional header's data directories (PE32, PE32+).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "signing/signed_file.h"

namespace orvane {

inline constexpr std::size_t kPeDosHeaderBytes = 64;
// Signature, file header and optional header with its 16 data directories.
inline constexpr std::size_t kPeNtHeaders32Bytes = 248;
inline constexpr std::size_t kPeNtHeaders64Bytes = 264;
inline constexpr std::size_t kPeDirectoryCount = 16;
inline constexpr std::size_t kPeCertificateDirectory = 4;

inline constexpr std::uint16_t kPeMachineI386 = 0x014C;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;

enum class PeLayout { kPe32, kPe32Plus };

// One data directory entry: an RVA and a size, except for the certificate
// table, whose address is a file offset.
struct PeDataDirectory {
  std::uint32_t address = 0;
  std::uint32_t size = 0;
  bool operator==(const PeDataDirectory&) const = default;
};

class PeHeaders {
 public:
  // The DOS header, which must begin with "MZ", and at the offset it names
  // at least the PE32 layout's NT headers, both wholly inside a file of
  // fileSize bytes read through readAt; nullopt otherwise or when a read
  // fails. The NT signature and the fields are left to the caller to judge.
  static std::optional<PeHeaders> Read(std::uint64_t fileSize, const FileReadAt& readAt);

  std::uint32_t NtOffset() const { return ntOffset_; }
  bool HasNtSignature() const;  // "PE\0\0"
  std::uint16_t Machine() const;
  std::uint16_t SectionCount() const;

  // Entry index of the data directories where layout places it; nullopt
  // for an index past the 16 entries or when that layout's NT headers do not
  // lie wholly inside the file (PE32+ takes 16 bytes more than PE32).
  std::optional<PeDataDirectory> Directory(PeLayout layout, std::size_t index) const;

  // The certificate table's entry, when it names a table (non-zero offset
  // and size) that lies wholly inside the file.
  std::optional<PeDataDirectory> CertificateTable(PeLayout layout) const;

 private:
  std::uint64_t fileSize_ = 0;
  std::uint32_t ntOffset_ = 0;
  std::size_t ntBytes_ = 0;  // how much of nt_ the file holds
  std::array<std::uint8_t, kPeNtHeaders64Bytes> nt_{};
};

// A FileReadAt over bytes in memory: fills the buffer when all of it lies
// inside them.
FileReadAt ImageReadAt(std::span<const std::uint8_t> image);

}  // namespace orvane
