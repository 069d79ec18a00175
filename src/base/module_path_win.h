// The running executable's path and base name.
#pragma once

#include <string>

namespace orvane {

// The running executable's full path (at most 519 characters); empty when
// it cannot be read whole.
std::wstring ProcessImageFileName();

// The executable's file name without its extension ("Orvane").
std::wstring ProgramBaseName();

}  // namespace orvane
