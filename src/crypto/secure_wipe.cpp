#include "crypto/secure_wipe.h"

#include <cstring>

namespace orvane {

void SecureWipe(void* data, std::size_t size) {
  if (size == 0) return;
#if defined(__GNUC__) || defined(__clang__)
  std::memset(data, 0, size);
  // The compiler must assume the empty assembly reads the buffer, so the
  // stores above are not dead even when the buffer is released next.
  __asm__ __volatile__("" : : "r"(data) : "memory");
#else
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
#endif
}

}  // namespace orvane
