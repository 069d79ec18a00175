/*
 * Pure arithmetic on libcurl's double figures and millisecond ticks, with each result clamped into
 * its unsigned type.
 */
#include "campaign/transfer_progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

template <typename Unsigned>
Unsigned ClampedTo(double value) {
  // NaN and negatives are no progress; a conversion out of range would be
  // undefined.
  if (!(value > 0)) return 0;
  constexpr double kMost = static_cast<double>(std::numeric_limits<Unsigned>::max());
  // For example, a speed of 5e9 bytes per second as uint32_t gives 4294967295.
  return value >= kMost ? std::numeric_limits<Unsigned>::max() : static_cast<Unsigned>(value);
}

}  // namespace

bool ProgressReportDue(std::uint32_t now, std::uint32_t last) {
  // For example, now 50 and last 0xFFFFFFC0 differ by 114 modulo 2^32, so a report is due.
  return static_cast<std::uint32_t>(now - last) >= kProgressIntervalMs;
}

std::uint16_t ProgressPercent(double total, double now) {
  if (!(total > 0) || !std::isfinite(total)) return 0;
  // For example, total 200 and now 250 give 125, which is capped at 100.
  return std::min<std::uint16_t>(ClampedTo<std::uint16_t>(now * 100 / total), 100);
}

std::uint32_t BytesPerSecond(double now, std::uint32_t elapsedMs) {
  // For example, 5000 bytes at 0 ms divides by 1 and gives 5,000,000.
  return ClampedTo<std::uint32_t>(now * 1000 / std::max<std::uint32_t>(elapsedMs, 1));
}

}  // namespace orvane
