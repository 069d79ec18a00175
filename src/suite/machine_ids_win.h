// The machine identifiers Mid and Mid2, as the suite's base module computes
// them: fetched once per process, empty until the suite can supply them.
#pragma once

#include <string>

namespace orvane {

std::wstring GetMid();
std::wstring GetMid2();

}  // namespace orvane
