#include "bridge/json_escape.h"

#include <array>
#include <string_view>
#include <type_traits>

namespace orvane {
namespace {

void AppendUnicodeEscape(std::u16string& out, char16_t unit) {
  constexpr char16_t kHex[] = u"0123456789abcdef";
  out += u"\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

template <typename Unit>
char16_t UnitOf(Unit c) {
  return static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(c));
}

// What goes into the literal as it is: printable ASCII but the quote and the
// backslash, and every other character up to U+FFFF but the two separators
// and surrogates (a pair goes as it is too, checked on the slow path). The
// first 256 by table, as Base64 and most page text lie there.
constexpr auto kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (unsigned unit = 0x20; unit < 0x100; ++unit) plain[unit] = unit != '"' && unit != '\\' && unit != 0x7F;
  return plain;
}();

bool IsPlain(char16_t unit) {
  if (unit < 0x100) return kPlainByte[unit];
  return unit < 0xD800 ? unit != 0x2028 && unit != 0x2029 : unit > 0xDFFF;
}

void AppendRun(std::u16string& out, std::u16string_view run) { out.append(run); }

void AppendRun(std::u16string& out, std::string_view run) {
  const std::size_t at = out.size();
  out.resize(at + run.size());
  char16_t* to = out.data() + at;
  for (const char c : run) *to++ = UnitOf(c);
}

// Long values (a Base64 text is one) need no escape for most of their
// length: runs of plain units go in at once, and the text's own length is
// reserved first, so the reply grows once per value, not once per unit.
template <typename Unit>
void AppendEscaped(std::u16string& out, std::basic_string_view<Unit> text) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t plainEnd = i;
    while (plainEnd < text.size() && IsPlain(UnitOf(text[plainEnd]))) ++plainEnd;
    if (plainEnd > i) {
      AppendRun(out, text.substr(i, plainEnd - i));
      i = plainEnd;
      if (i == text.size()) break;
    }
    const char16_t unit = UnitOf(text[i]);
    switch (unit) {
      case u'"': out += u"\\\""; ++i; continue;
      case u'\\': out += u"\\\\"; ++i; continue;
      case u'\n': out += u"\\n"; ++i; continue;
      case u'\r': out += u"\\r"; ++i; continue;
      case u'\t': out += u"\\t"; ++i; continue;
      case u'\b': out += u"\\b"; ++i; continue;
      case u'\f': out += u"\\f"; ++i; continue;
      default: break;
    }
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(UnitOf(text[i + 1]))) {
      out += unit;
      out += UnitOf(text[i + 1]);
      i += 2;
    } else {
      // Other controls, DEL, the separators and unpaired surrogates.
      AppendUnicodeEscape(out, unit);
      ++i;
    }
  }
}

// ASCII texts (Base64 above all) go a block at a time: a block with nothing
// to escape is found without a branch per byte and widened at once.
bool NeedsEscape(std::string_view block) {
  unsigned flagged = 0;
  for (const char c : block) {
    const auto b = static_cast<unsigned char>(c);
    flagged |= static_cast<unsigned>(b < 0x20) | static_cast<unsigned>(b == '"') |
               static_cast<unsigned>(b == '\\') | static_cast<unsigned>(b == 0x7F);
  }
  return flagged != 0;
}

}  // namespace

void AppendJsonStringBody(std::u16string& out, std::u16string_view text) { AppendEscaped(out, text); }

void AppendJsonStringBody(std::u16string& out, std::string_view ascii) {
  // Bytes are characters of their own (no pairs), so blocks may end anywhere.
  constexpr std::size_t kBlock = 4096;
  out.reserve(out.size() + ascii.size());
  for (std::size_t at = 0; at < ascii.size(); at += kBlock) {
    const std::string_view block = ascii.substr(at, kBlock);
    if (NeedsEscape(block)) {
      AppendEscaped(out, block);
    } else {
      AppendRun(out, block);
    }
  }
}

}  // namespace orvane
