// The nearest-rank percentile of sorted timings, as the benchmarks print them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvane::bench {

// `fraction` of the way through `sorted` (ascending, not empty), rounded to
// the nearest sample: 0.5 is the median, 1.0 the maximum.
inline double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace orvane::bench
