// The trace files the world's stand-ins write under the prefix's temporary
// folder, one line per event (see world/world_trace_win.h).
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvane::test {

inline std::filesystem::path TracePath(const wchar_t* fileName) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::filesystem::path(folder) / fileName;
}

// The lines of a trace that contain needle (UTF-8).
inline std::vector<std::string> TraceLinesWith(const wchar_t* fileName, const std::string& needle) {
  std::ifstream trace(TracePath(fileName));
  std::vector<std::string> lines;
  for (std::string line; std::getline(trace, line);) {
    if (line.find(needle) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// How many lines of a trace are exactly line.
inline std::size_t CountTraceLines(const wchar_t* fileName, const std::string& line) {
  std::ifstream trace(TracePath(fileName));
  std::size_t count = 0;
  for (std::string read; std::getline(trace, read);) {
    if (!read.empty() && read.back() == '\r') read.pop_back();
    if (read == line) ++count;
  }
  return count;
}

// Waits up to timeoutMs for a line with needle; the first one, or empty.
inline std::string WaitForTraceLine(const wchar_t* fileName, const std::string& needle,
                                    DWORD timeoutMs = 20000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    const std::vector<std::string> lines = TraceLinesWith(fileName, needle);
    if (!lines.empty()) return lines.front();
    Sleep(100);
  } while (GetTickCount64() < deadline);
  return {};
}

}  // namespace orvane::test
