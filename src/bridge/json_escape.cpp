#include "bridge/json_escape.h"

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

template <typename Unit>
void AppendEscaped(std::u16string& out, std::basic_string_view<Unit> text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = UnitOf(text[i]);
    switch (unit) {
      case u'"': out += u"\\\""; continue;
      case u'\\': out += u"\\\\"; continue;
      case u'\n': out += u"\\n"; continue;
      case u'\r': out += u"\\r"; continue;
      case u'\t': out += u"\\t"; continue;
      case u'\b': out += u"\\b"; continue;
      case u'\f': out += u"\\f"; continue;
      default: break;
    }
    if (unit < 0x20 || unit == 0x2028 || unit == 0x2029 || unit == 0x7F) {
      AppendUnicodeEscape(out, unit);
    } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(UnitOf(text[i + 1]))) {
      out += unit;
      out += UnitOf(text[++i]);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUnicodeEscape(out, unit);
    } else {
      out += unit;
    }
  }
}

}  // namespace

void AppendJsonStringBody(std::u16string& out, std::u16string_view text) { AppendEscaped(out, text); }

void AppendJsonStringBody(std::u16string& out, std::string_view ascii) { AppendEscaped(out, ascii); }

}  // namespace orvane
