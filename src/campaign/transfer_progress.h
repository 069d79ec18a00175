// What the network task tells its listener while a transfer runs: how far
// it is and how fast, worked out from libcurl's progress figures.
#pragma once

#include <cstdint>

namespace orvane {

// Reports come at most this often.
inline constexpr std::uint32_t kProgressIntervalMs = 100;

// True when a report is due at tick `now` after the last one at `last`
// (ticks in milliseconds; the difference survives the tick's wrap).
bool ProgressReportDue(std::uint32_t now, std::uint32_t last);

// now × 100 / total, 0 to 100; 0 while the total is unknown (libcurl says 0
// until the server names a length, and never does for a chunked body).
std::uint16_t ProgressPercent(double total, double now);

// Bytes per second since the start; an elapsed time under a millisecond
// counts as one.
std::uint32_t BytesPerSecond(double now, std::uint32_t elapsedMs);

}  // namespace orvane
