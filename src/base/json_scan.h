// A bounded reader of the page's JSON argument texts. It validates the whole
// text and notes where each member or element lies, without building a tree:
// page calls are frequent and read only a few members each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class JsonKind { kString, kNumber, kTrue, kFalse, kNull, kObject, kArray };

// A value's extent in the scanned text (strings include their quotes).
struct JsonSpan {
  JsonKind kind = JsonKind::kNull;
  std::size_t begin = 0;
  std::size_t length = 0;
};

struct JsonMember {
  JsonSpan key;  // always a string
  JsonSpan value;
};

// The elements of text when it is one JSON array (comments allowed, nesting
// at most maxDepth, nothing but blanks and comments after it).
bool ScanJsonArray(std::string_view text, int maxDepth, std::vector<JsonSpan>& elements);
// The members of text when it is one JSON object, in their order.
bool ScanJsonObject(std::string_view text, int maxDepth, std::vector<JsonMember>& members);

// A scanned string's contents (quotes included in raw), escapes resolved.
// Escaped unpaired surrogates become U+FFFD.
void DecodeJsonString(std::string_view raw, std::string& utf8);
void DecodeJsonString(std::string_view raw, std::u16string& utf16);

}  // namespace orvane
