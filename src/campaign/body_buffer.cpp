/*
 * Keeps a response body in one heap block. Append checks the limit, asks GrownCapacity for a size,
 * copies the old bytes over and puts a zero byte after the data. WriteChunk turns libcurl's item
 * count into one Append.
 */
#include "campaign/body_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace orvane {
namespace {

std::size_t RoundUpToStep(std::size_t bytes) {
  return (bytes + kBodyStep - 1) / kBodyStep * kBodyStep;
}

}  // namespace

std::size_t GrownCapacity(std::size_t capacity, std::size_t needed, std::size_t limit) {
  if (needed <= capacity) return capacity;
  if (needed > limit) return 0;
  // Doubling keeps the copies of a long body linear in its length.
  const std::size_t doubled = capacity <= limit / 2 ? capacity * 2 : limit;
  // From capacity 8192 needing 8200, doubling gives 16384, already whole steps, so 16384. From 0
  // needing 100, max(0, 100) rounds up to 8192.
  return std::min(RoundUpToStep(std::max(doubled, needed)), limit);
}

bool BodyBuffer::Append(const char* data, std::size_t size) {
  // Written as a subtraction so that size_ + size + 1 cannot wrap. size_ stays below kBodyLimit,
  // so the right side never underflows.
  if (size > kBodyLimit - 1 - size_) return false;
  const std::size_t needed = size_ + size + 1;
  if (needed > capacity_) {
    const std::size_t capacity = GrownCapacity(capacity_, needed);
    if (capacity == 0) return false;
    std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
    if (!grown) return false;
    if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  if (size > 0) std::memcpy(bytes_.get() + size_, data, size);
  size_ += size;
  bytes_[size_] = '\0';
  return true;
}

std::size_t BodyBuffer::WriteChunk(const char* data, std::size_t size, std::size_t count) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
  const std::size_t bytes = size * count;
  // A body that cannot be kept whole is no body.
  return Append(data, bytes) ? bytes : 0;
}

}  // namespace orvane
