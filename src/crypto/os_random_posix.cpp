/*
 * Fills the buffer from getrandom, looping over short reads.
 */
#include "crypto/os_random.h"

#include <sys/random.h>

#include <cerrno>

namespace orvane {

bool ReadOsRandom(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
    if (got < 0) {
      // A signal interrupting the call is retried, not failed.
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace orvane
