#include "json_text.h"

#include <cstdint>

namespace orvane::velbrow {
namespace {

// Printable ASCII except quote and backslash; anything below 0x20 or from 0x80 up goes through the
// escape switch.
bool WrittenAsItIs(wchar_t c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

void AppendEscape(std::string& out, std::uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char escape[] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
                         kHex[unit & 15]};
  out.append(escape, sizeof(escape));
}

bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void AppendJsonString(std::string& out, std::wstring_view text) {
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && WrittenAsItIs(text[end])) ++end;
    if (end > i) {
      // One resize, then writes through a pointer, avoids appending a character at a time to a
      // long script.
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      char* to = out.data() + at;
      for (; i < end; ++i) *to++ = static_cast<char>(text[i]);
      // Ending here skips the escape step when the text ends on a plain run.
      if (i == text.size()) break;
    }
    const auto c = static_cast<std::uint32_t>(text[i++]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x80) {
          AppendEscape(out, c);  // the other control characters
        } else if (c > 0x10FFFF) {
          // Where wchar_t is 32 bits, values beyond Unicode's range become U+FFFD.
          AppendEscape(out, 0xFFFD);
        } else if (c > 0xFFFF) {
          // A 32-bit wide character: UTF-16's pair.
          AppendEscape(out, 0xD800 + ((c - 0x10000) >> 10));
          // For U+1F600: 0x1F600 - 0x10000 = 0xF600, whose top bits 0x3D give 0xD83D and whose low
          // ten bits 0x200 give 0xDE00.
          AppendEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else if (IsHighSurrogate(c) && i < text.size() && IsLowSurrogate(static_cast<std::uint32_t>(text[i]))) {
          // A valid UTF-16 pair is written as two escapes and consumes the low unit too.
          AppendEscape(out, c);
          AppendEscape(out, static_cast<std::uint32_t>(text[i++]));
        } else {
          // An unpaired surrogate, high or low, becomes U+FFFD; other characters up to 0xFFFF are
          // escaped as they are.
          AppendEscape(out, IsHighSurrogate(c) || IsLowSurrogate(c) ? 0xFFFD : c);
        }
    }
  }
  out += '"';
}

std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  // Empty indentation makes the writer emit everything on one line.
  builder["indentation"] = "";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value);
}

std::optional<std::string> StringMember(const Json::Value& object, const char* name) {
  // Checked first, since indexing a non-object value by name is not allowed.
  if (!object.isObject()) return std::nullopt;
  // On a const object, a missing member reads as a null value, which fails the string check.
  const Json::Value& member = object[name];
  if (!member.isString()) return std::nullopt;
  return member.asString();
}

}  // namespace orvane::velbrow
