// The child process's work: it owns the engine. It starts Debian's chromium
// through the host-side guard (engine_guard.h), waits for its DevTools
// endpoint, tells the main process where it is, and lets go of the guard
// when the main process lets go of it (or dies); the guard then ends every
// engine process and removes the profile before it closes its end.
#pragma once

#include <windows.h>

namespace orvane::velbrow {

// Runs the engine owner: stdin is the main process's lifeline, stdout its
// report pipe. Returns when the lifeline ends and the engine is gone.
int RunEngineOwner(const wchar_t* userDataDir);

// The first line the owner writes: "ready <port> <browser path> <guard's
// host pid>\n" or "failed <why>\n".
inline constexpr char kReadyWord[] = "ready";

}  // namespace orvane::velbrow
