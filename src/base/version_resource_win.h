// A file's fixed version from its version resource, as "a.b.c.d".
#pragma once

#include <windows.h>

#include <string>

namespace orvane {

// How much of the version block is read: blockBytes bytes from its start
// (the fixed version sits at its head), or, with 0, the whole block when its
// reported size is at most maxWholeBlockBytes.
struct VersionBlockRead {
  DWORD blockBytes = 0;
  DWORD maxWholeBlockBytes = 0x3FFF;
};

// Most significant part first; empty when the file has no readable version.
std::wstring ReadFileVersionText(const wchar_t* path, VersionBlockRead read = {});

}  // namespace orvane
