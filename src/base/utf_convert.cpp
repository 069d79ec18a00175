#include "base/utf_convert.h"

#include <cstdint>
#include <type_traits>

namespace orvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == sizeof(char16_t);
static_assert(kWideIsUtf16 || sizeof(wchar_t) == sizeof(char32_t));

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters past U+FFFF as a surrogate pair; any other value as one unit.
template <typename Text>
void AppendUtf16(Text& out, char32_t c) {
  using Unit = typename Text::value_type;
  if (c < 0x10000) {
    out += static_cast<Unit>(c);
  } else {
    c -= 0x10000;
    out += static_cast<Unit>(0xD800 + (c >> 10));
    out += static_cast<Unit>(0xDC00 + (c & 0x3FF));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Copies the run of ASCII units that starts at `at` in one go and returns
// where it ends: large texts (Base64, JSON) are nearly all such runs, and a
// unit at a time through the decoders costs several times a copy.
template <typename Out, typename Units>
std::size_t AppendAsciiRun(Out& out, Units text, std::size_t at) {
  using Unit = std::make_unsigned_t<typename Units::value_type>;
  std::size_t end = at;
  while (end < text.size() && static_cast<Unit>(text[end]) < 0x80) ++end;
  if (end == at) return at;
  const std::size_t size = out.size();
  out.resize(size + (end - at));
  auto* to = out.data() + size;
  for (std::size_t i = at; i < end; ++i) *to++ = static_cast<typename Out::value_type>(text[i]);
  return end;
}


// Hands each character of UTF-8 text to put, U+FFFD for each maximal
// ill-formed sequence; ASCII goes straight to out.
template <typename Out, typename Put>
void DecodeUtf8(std::string_view text, Out& out, Put put) {
  std::size_t i = 0;
  while (i < text.size()) {
    i = AppendAsciiRun(out, text, i);
    if (i == text.size()) break;
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // The sequence's length and the range its second byte must lie in, so
    // that overlong forms, surrogates and values past U+10FFFF are refused.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, c = lead & 0x0Fu;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07u;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      put(kReplacement);
      ++i;
      continue;
    }
    std::size_t taken = 1;
    bool valid = true;
    for (; taken < length; ++taken) {
      if (i + taken >= text.size()) {
        valid = false;
        break;
      }
      const auto byte = static_cast<std::uint8_t>(text[i + taken]);
      const bool inRange = taken == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
      if (!inRange) {
        valid = false;
        break;
      }
      c = (c << 6) | (byte & 0x3Fu);
    }
    put(valid ? c : kReplacement);
    i += taken;
  }
}

// Hands each character of UTF-16 text to put; an unpaired surrogate is
// handed over as it is, for the caller to keep or replace. ASCII goes
// straight to out.
template <typename Units, typename Out, typename Put>
void DecodeUtf16(Units text, Out& out, Put put) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    i = AppendAsciiRun(out, text, i);
    if (i == text.size()) break;
    const auto unit = static_cast<char32_t>(text[i]);
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
      put(0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00));
    } else {
      put(unit);
    }
  }
}

// What UTF-8 can carry of a character.
char32_t Scalar(char32_t c) { return IsSurrogate(c) || c > 0x10FFFF ? kReplacement : c; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  DecodeUtf8(text, out, [&out](char32_t c) { AppendUtf16(out, c); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  DecodeUtf16(text, out, [&out](char32_t c) { AppendUtf8(out, Scalar(c)); });
  return out;
}

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  DecodeUtf8(text, out, [&out](char32_t c) {
    if constexpr (kWideIsUtf16) {
      AppendUtf16(out, c);
    } else {
      out += static_cast<wchar_t>(c);
    }
  });
  return out;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  if constexpr (kWideIsUtf16) {
    DecodeUtf16(text, out, [&out](char32_t c) { AppendUtf8(out, Scalar(c)); });
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      i = AppendAsciiRun(out, text, i);
      if (i < text.size()) AppendUtf8(out, Scalar(static_cast<char32_t>(text[i])));
    }
  }
  return out;
}

std::u16string ToPageText(std::wstring_view text) {
  if constexpr (kWideIsUtf16) {
    return std::u16string(text.begin(), text.end());
  } else {
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
      const auto character = static_cast<char32_t>(c);
      AppendUtf16(out, character > 0x10FFFF ? kReplacement : character);
    }
    return out;
  }
}

std::wstring FromPageText(std::u16string_view text) {
  if constexpr (kWideIsUtf16) {
    return std::wstring(text.begin(), text.end());
  } else {
    std::wstring out;
    out.reserve(text.size());
    DecodeUtf16(text, out, [&out](char32_t c) { out += static_cast<wchar_t>(c); });
    return out;
  }
}

std::wstring AsciiToWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (const char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

std::string WideToAscii(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) out += static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

bool IsAscii(std::string_view text) {
  // Long texts (Base64 of a large call) are checked a block at a time, with
  // no early exit inside a block so that the compiler can vectorise it.
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    unsigned char seen = 0;
    for (const char c : text.substr(at, kBlock)) seen |= static_cast<unsigned char>(c);
    if (seen >= 0x80) return false;
  }
  return true;
}

}  // namespace orvane
