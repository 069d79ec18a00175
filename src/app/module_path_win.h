#pragma once

#include <string>

namespace orvane {

// The running executable's full path (at most 519 characters); empty when
// it cannot be read whole.
std::wstring ProcessImageFileName();

}  // namespace orvane
