// The process's life from entry to exit: start-up, role, shut-down.
#pragma once

#include <windows.h>

namespace orvane {

// The whole life of the process: start-up, the role the command line
// chooses, and shut-down. Returns the exit code, always 0.
int RunOrvane(HINSTANCE instance, const wchar_t* commandText);

}  // namespace orvane
