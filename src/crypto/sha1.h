// SHA-1 (FIPS 180-4). Used where a 160-bit digest is the format's own
// choice, such as a certificate's thumbprint; not for anything new.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

inline constexpr std::size_t kSha1DigestBytes = 20;
using Sha1Digest = std::array<std::uint8_t, kSha1DigestBytes>;

// Incremental form: Update any number of times, then Final once. After Final
// the object starts over as if new.
class Sha1 {
 public:
  Sha1() { Reset(); }

  void Update(std::span<const std::uint8_t> data);
  Sha1Digest Final();

 private:
  static constexpr std::size_t kBlockBytes = 64;

  void Reset();
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 5> state_{};
  std::array<std::uint8_t, kBlockBytes> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of data in one call.
Sha1Digest Sha1Of(std::span<const std::uint8_t> data);

}  // namespace orvane
