/*
 * Trims and compares wide text without regard to case, folding each character on its own through
 * towlower in the current C locale. All of it works on views, so no text is copied and a trimmed
 * result points into its input.
 */
#include "base/wide_text.h"

#include <algorithm>
#include <cwctype>

namespace orvane {
namespace {

bool IsWhite(wchar_t c) { return std::iswspace(static_cast<std::wint_t>(c)) != 0; }

wchar_t Fold(wchar_t c) {
  return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

bool SameNoCase(wchar_t a, wchar_t b) { return Fold(a) == Fold(b); }

}  // namespace

std::wstring_view TrimWhiteSpace(std::wstring_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  // Lengths are checked first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameNoCase);
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// An empty needle matches at the start, so the result is true for any non-empty text but false for
// an empty one.
bool ContainsNoCase(std::wstring_view text, std::wstring_view needle) {
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(), SameNoCase) !=
         text.end();
}

}  // namespace orvane
