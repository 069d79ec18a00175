// Overwriting memory that held keys or blocks derived from them, in a way the
// optimiser may not drop as a dead store.
#pragma once

#include <cstddef>
#include <span>

namespace orvane {

void SecureWipe(void* data, std::size_t size);

template <typename T, std::size_t N>
void SecureWipe(std::span<T, N> data) {
  SecureWipe(data.data(), data.size_bytes());
}

}  // namespace orvane
