#include "browser/dotted_version.h"

#include <vector>

namespace orvane {
namespace {

std::vector<std::wstring_view> Pieces(std::wstring_view text) {
  std::vector<std::wstring_view> pieces;
  while (!text.empty()) {
    const std::size_t dot = text.find(L'.');
    const std::wstring_view piece = text.substr(0, dot);
    if (!piece.empty()) pieces.push_back(piece);
    if (dot == std::wstring_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return pieces;
}

// The piece's leading decimal number, as a base-10 read of it would give:
// optional blanks and sign, then digits; 0 when there are none. Saturates
// rather than overflowing on absurdly long pieces.
long DecimalValue(std::wstring_view piece) {
  std::size_t i = 0;
  while (i < piece.size() && (piece[i] == L' ' || piece[i] == L'\t')) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == L'+' || piece[i] == L'-')) negative = piece[i++] == L'-';
  long value = 0;
  constexpr long kLimit = 0x3FFFFFFF;
  for (; i < piece.size() && piece[i] >= L'0' && piece[i] <= L'9'; ++i) {
    value = value * 10 + (piece[i] - L'0');
    if (value > kLimit) value = kLimit;
  }
  return negative ? -value : value;
}

}  // namespace

long CompareDottedVersions(std::wstring_view a, std::wstring_view b) {
  const std::vector<std::wstring_view> left = Pieces(a);
  const std::vector<std::wstring_view> right = Pieces(b);
  const std::size_t shared = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t i = 0; i < shared; ++i) {
    if (left[i] != right[i]) return DecimalValue(left[i]) - DecimalValue(right[i]);
  }
  if (left.size() == right.size()) return 0;
  return left.size() > right.size() ? 1 : -1;
}

}  // namespace orvane
