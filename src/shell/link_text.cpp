/*
 * Checks a link's length and scheme, then copies it with spaces, double quotes, control characters
 * and DEL replaced by percent escapes.
 */
#include "shell/link_text.h"

#include "base/wide_text.h"

namespace orvane {
namespace {

bool NeedsEncoding(wchar_t c) { return c < 0x21 || c == L'"' || c == 0x7F; }

void AppendPercentEncoded(std::wstring& out, wchar_t c) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  // Only the low byte is written, and every character encoded is below 0x80, so, for example, a
  // space becomes %20 and a double quote %22.
  const auto byte = static_cast<unsigned>(c) & 0xFFu;
  out += L'%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xFu];
}

}  // namespace

std::optional<std::wstring> LinkForCommandLine(std::wstring_view url) {
  if (url.size() > kMaxLinkLength) return std::nullopt;
  if (!StartsWithNoCase(url, L"http://") && !StartsWithNoCase(url, L"https://")) return std::nullopt;
  std::wstring link;
  link.reserve(url.size());
  for (const wchar_t c : url) {
    if (NeedsEncoding(c)) {
      AppendPercentEncoded(link, c);
    } else {
      link += c;
    }
  }
  return link;
}

}  // namespace orvane
