// The trace files the world's stand-ins write under the prefix's temporary
// folder, one line per event (see world/world_trace_win.h).
#pragma once

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

// Who writes which trace: the maker's browser, the suite's tools, and the
// system's web browser (the "http" and "https" handler).
inline constexpr wchar_t kBrowserStarts[] = L"VelbrowStarts.log";
inline constexpr wchar_t kSuiteToolStarts[] = L"VelSafeToolStarts.log";
inline constexpr wchar_t kSystemBrowserStarts[] = L"WebBrowserStarts.log";

inline std::filesystem::path TracePath(const wchar_t* fileName) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::filesystem::path(folder) / fileName;
}

// Every line of a trace (UTF-8), without its line end.
inline std::vector<std::string> TraceLines(const wchar_t* fileName) {
  std::ifstream trace(TracePath(fileName));
  std::vector<std::string> lines;
  for (std::string line; std::getline(trace, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The lines of a trace that contain needle.
inline std::vector<std::string> TraceLinesWith(const wchar_t* fileName, const std::string& needle) {
  std::vector<std::string> lines;
  for (std::string& line : TraceLines(fileName)) {
    if (line.find(needle) != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

// How many lines of a trace are exactly line.
inline std::size_t CountTraceLines(const wchar_t* fileName, const std::string& line) {
  const std::vector<std::string> lines = TraceLines(fileName);
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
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
