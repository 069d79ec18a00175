/*
 * Converts text between wide strings and the thread's ANSI code page with the usual two-call
 * Windows pattern: the first call only sizes the output, and the second fills a string of exactly
 * that size.
 */
#include "base/ansi_text_win.h"

#include <windows.h>

#include <climits>

#include "base/utf_convert.h"

namespace orvane {

std::string ToAnsi(std::wstring_view text) {
  // The length goes to the system as an int, so longer text is refused rather than cut short.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // Passing an explicit length instead of -1 means no terminating NUL is counted or written, and
  // zeros inside the text are converted like any other character.
  const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), length, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

std::wstring FromAnsi(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int characters = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, nullptr, 0);
  if (characters <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(characters), L'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), length, wide.data(), characters);
  return wide;
}

std::string Utf8ToAnsi(std::string text) {
  // Only non-ASCII text pays for the two conversions, UTF-8 to wide and wide to ANSI.
  if (IsAscii(text)) return text;
  return ToAnsi(Utf8ToWide(text));
}

}  // namespace orvane
