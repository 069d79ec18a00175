/*
 * Checks that a text is one JSON array or object without building a tree, and records the kind,
 * byte offset and length of each top-level element or member. The strings it finds are decoded
 * later, on demand. Scanner walks the text once with a single cursor, recursing through Value,
 * ArrayBody and ObjectBody, while ok_ latches a fatal error. Unlike strict JSON, comments between
 * tokens are skipped. Both decoders expect a span the scanner accepted as a string, quotes
 * included.
 */
#include "base/json_scan.h"

#include <cstdint>
#include <cstring>

#include "base/utf_convert.h"

namespace orvane {
namespace {

class Scanner {
 public:
  Scanner(std::string_view text, int maxDepth) : text_(text), maxDepth_(maxDepth) {}

  bool Array(std::vector<JsonSpan>& elements) {
    SkipBlanks();
    // Only a text whose first non-blank character is '[' counts as an array here; a bare value
    // fails.
    if (!Peek('[')) return false;
    JsonSpan span;
    // Depth 0 is outside every container, so the outer array is at depth 1, and a maxDepth of 1
    // allows no nested containers. Only this outermost call receives the list.
    if (!Value(0, span, &elements, nullptr)) return false;
    return AtEnd();
  }

  bool Object(std::vector<JsonMember>& members) {
    SkipBlanks();
    if (!Peek('{')) return false;
    JsonSpan span;
    if (!Value(0, span, nullptr, &members)) return false;
    return AtEnd();
  }

 private:
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  // Trailing blanks and comments are allowed; anything else after the value fails. ok_ catches an
  // unclosed comment met in this last skip.
  bool AtEnd() {
    SkipBlanks();
    return ok_ && pos_ == text_.size();
  }

  // Blanks and comments between tokens.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        // An unclosed block comment is fatal: ok_ is cleared and the cursor moves to the end, so
        // every later check fails.
        const std::size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          ok_ = false;
          pos_ = text_.size();
          return;
        }
        pos_ = end + 2;
      } else {
        return;
      }
    }
  }

  bool Literal(std::string_view word) {
    // substr stops at the text's end, so a cut-off word such as "tru" compares unequal instead of
    // reading past the text.
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Where c next occurs at or after pos_; the text's end when nowhere.
  std::size_t Next(char c) const {
    // pos_ never passes the text's size here. With nothing left, no bytes are searched and the end
    // is returned.
    const void* found = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
  }

  // Long strings (an argument text is one) are crossed by searching for the
  // next quote and the next backslash, not byte by byte. Each search starts
  // where the last one's find was used up, so no byte is searched twice.
  bool String() {
    ++pos_;  // the opening quote
    std::size_t quote = 0;
    std::size_t backslash = 0;
    bool looked = false;
    while (true) {
      // A remembered position below pos_ has been used up and is searched for again; one still
      // ahead stays valid. For example, in the six bytes "a\nb" the first pass finds the quote at
      // 5 and the backslash at 2. After the escape pos_ is 4, so only the backslash is searched
      // again, finds nothing (the end, 6), and the kept quote at 5 closes the string.
      if (!looked || quote < pos_) quote = Next('"');
      if (!looked || backslash < pos_) backslash = Next('\\');
      looked = true;
      // When neither a quote nor a backslash remains, both sit at the end, this test is false, and
      // the next one fails.
      if (quote < backslash) {
        pos_ = quote + 1;
        return true;
      }
      if (backslash >= text_.size()) {
        pos_ = text_.size();
        return false;
      }
      pos_ = backslash + 1;
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i, ++pos_) {
          if (pos_ >= text_.size() || !IsHex(text_[pos_])) return false;
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
  }

  static bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  // The sign may only be '-', and the integer part, the fraction and the exponent each need at
  // least one digit, so "1." and "1e" fail.
  bool Number() {
    if (Peek('-')) ++pos_;
    if (!Digits()) return false;
    if (Peek('.')) {
      ++pos_;
      if (!Digits()) return false;
    }
    if (Peek('e') || Peek('E')) {
      ++pos_;
      if (Peek('+') || Peek('-')) ++pos_;
      if (!Digits()) return false;
    }
    return true;
  }

  // One value at pos_; the elements or members of the outermost container
  // are noted when asked for.
  bool Value(int depth, JsonSpan& span, std::vector<JsonSpan>* elements,
             std::vector<JsonMember>* members) {
    SkipBlanks();
    if (!ok_ || pos_ >= text_.size()) return false;
    span.begin = pos_;
    const char c = text_[pos_];
    bool valid = false;
    if (c == '"') {
      span.kind = JsonKind::kString;
      valid = String();
    } else if (c == '{' || c == '[') {
      // Checked before descending, so no more than maxDepth containers are ever open at once.
      if (depth + 1 > maxDepth_) return false;
      span.kind = c == '{' ? JsonKind::kObject : JsonKind::kArray;
      valid = c == '{' ? ObjectBody(depth + 1, members) : ArrayBody(depth + 1, elements);
    } else if (c == 't') {
      span.kind = JsonKind::kTrue;
      valid = Literal("true");
    } else if (c == 'f') {
      span.kind = JsonKind::kFalse;
      valid = Literal("false");
    } else if (c == 'n') {
      span.kind = JsonKind::kNull;
      valid = Literal("null");
    } else {
      // Any other first character lands here, and Number refuses it unless it is '-' or a digit.
      span.kind = JsonKind::kNumber;
      valid = Number();
    }
    // The span is filled in even when the value failed; callers give up on that path.
    span.length = pos_ - span.begin;
    return valid && ok_;
  }

  bool ArrayBody(int depth, std::vector<JsonSpan>* elements) {
    ++pos_;  // '['
    SkipBlanks();
    if (Peek(']')) {
      ++pos_;
      return true;
    }
    while (true) {
      JsonSpan element;
      // Nested values get null lists, so only the outermost container's elements are recorded.
      if (!Value(depth, element, nullptr, nullptr)) return false;
      if (elements) elements->push_back(element);
      SkipBlanks();
      // After ',' a value must follow, so a trailing comma fails when Value meets ']'.
      if (Peek(',')) {
        ++pos_;
        continue;
      }
      if (Peek(']')) {
        ++pos_;
        return true;
      }
      return false;
    }
  }

  bool ObjectBody(int depth, std::vector<JsonMember>* members) {
    ++pos_;  // '{'
    SkipBlanks();
    if (Peek('}')) {
      ++pos_;
      return true;
    }
    while (true) {
      SkipBlanks();
      JsonMember member;
      member.key.begin = pos_;
      member.key.kind = JsonKind::kString;
      // Keys must be strings. The key span includes its quotes, just as string value spans do.
      if (!Peek('"') || !String()) return false;
      member.key.length = pos_ - member.key.begin;
      SkipBlanks();
      if (!Peek(':')) return false;
      ++pos_;
      if (!Value(depth, member.value, nullptr, nullptr)) return false;
      if (members) members->push_back(member);
      SkipBlanks();
      if (Peek(',')) {
        ++pos_;
        continue;
      }
      if (Peek('}')) {
        ++pos_;
        return true;
      }
      return false;
    }
  }

  std::string_view text_;
  int maxDepth_;
  std::size_t pos_ = 0;
  // Cleared only by an unclosed block comment. Once false, Value and AtEnd fail whatever else
  // matched.
  bool ok_ = true;
};

// Relies on the scanner having checked four hex digits. For example, "00e9" builds up 0, then 0,
// then 0xE, then 0xE9.
unsigned HexValue(std::string_view four) {
  unsigned value = 0;
  for (char c : four) {
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
    else value |= static_cast<unsigned>(c - 'A' + 10);
  }
  return value;
}

// Resolves the escapes of a scanned string into UTF-16 code units.
void Decode(std::string_view raw, std::u16string& out) {
  out.clear();
  // The quotes around the scanned span are dropped, and only the text between them is decoded.
  const std::string_view body = raw.substr(1, raw.size() - 2);
  // UTF-8 never has fewer bytes than UTF-16 has units.
  out.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t escape = body.find('\\', i);
    // Text up to the next backslash is plain UTF-8 and is converted in one piece.
    const std::string_view plain = body.substr(i, escape == std::string_view::npos ? std::string_view::npos : escape - i);
    if (!plain.empty()) out += Utf8ToUtf16(plain);
    if (escape == std::string_view::npos) break;
    const char e = body[escape + 1];
    i = escape + 2;
    switch (e) {
      case 'b': out += u'\b'; break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'u': {
        unsigned unit = HexValue(body.substr(i, 4));
        i += 4;
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool pairFollows = i + 6 <= body.size() && body[i] == '\\' && body[i + 1] == 'u';
        if (high && pairFollows) {
          const unsigned low = HexValue(body.substr(i + 2, 4));
          if (low >= 0xDC00 && low <= 0xDFFF) {
            out += static_cast<char16_t>(unit);
            out += static_cast<char16_t>(low);
            i += 6;
            break;
          }
        }
        // A lone surrogate, or a high one whose next escape is not low, becomes U+FFFD. That next
        // escape is then decoded on its own in the following pass.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
        out += static_cast<char16_t>(unit);
        break;
      }
      default: out += static_cast<char16_t>(e); break;  // quote, backslash, slash
    }
  }
}

}  // namespace

// The list is cleared first; after a failure it may still hold the elements recorded before the
// error.
bool ScanJsonArray(std::string_view text, int maxDepth, std::vector<JsonSpan>& elements) {
  elements.clear();
  elements.reserve(4);
  return Scanner(text, maxDepth).Array(elements);
}

bool ScanJsonObject(std::string_view text, int maxDepth, std::vector<JsonMember>& members) {
  members.clear();
  members.reserve(8);
  return Scanner(text, maxDepth).Object(members);
}

void DecodeJsonString(std::string_view raw, std::u16string& utf16) { Decode(raw, utf16); }

void DecodeJsonString(std::string_view raw, std::string& utf8) {
  // Argument texts are strings full of escaped quotes: resolve the simple
  // escapes in place and take only \u escapes through UTF-16.
  utf8.clear();
  // Plain stretches of the body are copied as bytes, since they are already UTF-8.
  const std::string_view body = raw.substr(1, raw.size() - 2);
  utf8.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t escape = body.find('\\', i);
    if (escape == std::string_view::npos) {
      utf8.append(body.substr(i));
      break;
    }
    utf8.append(body.substr(i, escape - i));
    const char e = body[escape + 1];
    i = escape + 2;
    switch (e) {
      case 'b': utf8 += '\b'; break;
      case 'f': utf8 += '\f'; break;
      case 'n': utf8 += '\n'; break;
      case 'r': utf8 += '\r'; break;
      case 't': utf8 += '\t'; break;
      case 'u': {
        // A run of \u escapes, decoded together so surrogate pairs meet.
        std::size_t end = escape;
        while (end + 6 <= body.size() && body[end] == '\\' && body[end + 1] == 'u') end += 6;
        std::string quoted(1, '"');
        quoted.append(body.substr(escape, end - escape));
        quoted += '"';
        std::u16string units;
        Decode(quoted, units);
        utf8 += Utf16ToUtf8(units);
        // The whole run is decoded, so scanning resumes after its last escape.
        i = end;
        break;
      }
      default: utf8 += e; break;  // quote, backslash, slash
    }
  }
}

}  // namespace orvane
