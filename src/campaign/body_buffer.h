// A response body kept in memory: grown in whole steps of 8192 bytes and
// always followed by a zero byte, so callers may read it as text.
#pragma once

#include <cstddef>
#include <memory>

namespace orvane {

inline constexpr std::size_t kBodyStep = 8192;
// A body larger than this is refused: the campaign's documents are a few
// kilobytes, and a 32-bit process must not be talked out of its memory.
inline constexpr std::size_t kBodyLimit = std::size_t{128} << 20;

// The capacity that holds `needed` bytes (data and its zero byte), grown
// from `capacity`: unchanged when it already fits, else at least doubled and
// rounded up to a whole number of steps, at most `limit` (a whole number of
// steps). 0 when `needed` is more than `limit`.
std::size_t GrownCapacity(std::size_t capacity, std::size_t needed, std::size_t limit = kBodyLimit);

class BodyBuffer {
 public:
  BodyBuffer() = default;
  BodyBuffer(const BodyBuffer&) = delete;
  BodyBuffer& operator=(const BodyBuffer&) = delete;

  // Appends size bytes; false (and nothing changed) when the buffer cannot
  // grow to hold them.
  bool Append(const char* data, std::size_t size);

  // libcurl's write callback in memory mode: count items of size bytes;
  // the bytes taken, or 0 (which makes libcurl give up) when they do not fit.
  std::size_t WriteChunk(const char* data, std::size_t size, std::size_t count);

  // The body, zero-terminated; an empty text before the first byte.
  const char* data() const { return bytes_ ? bytes_.get() : ""; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace orvane
