#include "crypto/os_random.h"

#include <windows.h>
// ntsecapi.h needs the types of windows.h first.
#include <ntsecapi.h>

#include <algorithm>
#include <limits>

namespace orvane {

bool ReadOsRandom(std::span<std::uint8_t> out) {
  // RtlGenRandom is the system generator behind CryptGenRandom and rand_s,
  // exported by advapi32 since Windows XP.
  std::size_t filled = 0;
  while (filled < out.size()) {
    const std::size_t step =
        std::min<std::size_t>(out.size() - filled, std::numeric_limits<ULONG>::max());
    if (!RtlGenRandom(out.data() + filled, static_cast<ULONG>(step))) return false;
    filled += step;
  }
  return true;
}

}  // namespace orvane
