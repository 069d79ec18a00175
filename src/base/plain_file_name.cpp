/*
 * Checks, character by character, that a name from outside is one plain file name.
 */
#include "base/plain_file_name.h"

namespace orvane {

bool IsPlainFileName(std::wstring_view name) {
  constexpr std::size_t kMaxName = 200;
  if (name.empty() || name.size() > kMaxName) return false;
  bool onlyDots = true;
  for (const wchar_t c : name) {
    // Control characters and DEL reject the name.
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
      case L'\\': case L'/': case L':': case L'*': case L'?': case L'"': case L'<': case L'>': case L'|':
        return false;
      default:
        break;
    }
    if (c != L'.') onlyDots = false;
  }
  // Example: "..", "a." and "a " fail, ".a" passes.
  return !onlyDots && name.back() != L' ' && name.back() != L'.';
}

}  // namespace orvane
