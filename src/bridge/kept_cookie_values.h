// The buffers of long cookie values handed to the runtime, kept beyond the call.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace orvane {

// The runtime takes a long cookie's value by pointer and may read it after
// the call that handed it over has returned; the host allocates the buffer
// and never takes it back. Every buffer is kept until this owner goes (with
// the account, when the window closes) or until it is among the oldest past
// the bounds: a cookie's value is read within moments of being set, and
// the account sets a handful per login, so only a runaway would reach them.
class KeptCookieValues {
 public:
  static constexpr std::size_t kMaxBuffers = 64;
  static constexpr std::size_t kMaxBytes = 4u << 20;

  KeptCookieValues() = default;
  KeptCookieValues(const KeptCookieValues&) = delete;
  KeptCookieValues& operator=(const KeptCookieValues&) = delete;

  // A copy of value whose bytes stay put until released as above; the
  // newest buffer is never released, whatever its size.
  const char* Keep(std::string value);

  std::size_t buffers() const { return buffers_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  // A deque never moves its elements when growing or shrinking at its ends,
  // so a kept string's bytes stay where they were handed out.
  std::deque<std::string> buffers_;
  std::size_t bytes_ = 0;
};

}  // namespace orvane
