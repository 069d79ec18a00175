// The child process's work: it owns the engine. It starts Debian's chromium
// through a small host-side guard, waits for its DevTools endpoint, tells
// the main process where it is, and ends the engine when the main process
// lets go of it (or dies).
//
// Why a guard: a host program started by a Windows process under Wine gets
// no process handle (CreateProcessW hands back none, TerminateProcess
// cannot reach it) and is re-parented to init. So a bash guard holds a
// loopback connection to this process and puts the engine in a process
// group of its own; when the connection closes, because this process ended
// in any way at all, the guard ends the whole group.
#pragma once

#include <windows.h>

namespace orvane::velbrow {

// Runs the engine owner: stdin is the main process's lifeline, stdout its
// report pipe. Returns when the lifeline ends and the engine is gone.
int RunEngineOwner(const wchar_t* userDataDir);

// The first line the owner writes: "ready <port> <browser path>\n" or
// "failed <why>\n".
inline constexpr char kReadyWord[] = "ready";

}  // namespace orvane::velbrow
