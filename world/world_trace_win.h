// The world's stand-ins note what happens to them in trace files under the
// prefix's temporary folder, one line per event, for tests to read.
#pragma once

#include <windows.h>

#include <string>

#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"

namespace orvane::world {

inline void AppendTrace(const wchar_t* fileName, const std::wstring& line) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, path);
  if (length == 0 || length + static_cast<DWORD>(lstrlenW(fileName)) >= MAX_PATH) return;
  lstrcatW(path, fileName);
  const KernelHandle file(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  // UTF-8, so the host's tools can read the trace too.
  const std::wstring text = line + L"\r\n";
  const std::string utf8 = WideToUtf8(text);
  DWORD written = 0;
  WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace orvane::world
