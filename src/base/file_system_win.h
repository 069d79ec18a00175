// Small facts about files that several parts of the program ask for.
#pragma once

#include <windows.h>

#include <string>

namespace orvane {

// A file (not a folder) exists at path.
inline bool IsExistingFile(const std::wstring& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace orvane
