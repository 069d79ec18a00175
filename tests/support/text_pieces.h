// Splitting a text at every occurrence of a separator, as tests take sealed texts apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

// Every piece between separators, empty ones included: n separators give
// n + 1 pieces, so a text without one is one piece.
inline std::vector<std::string> Split(const std::string& text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size()) {
    pieces.push_back(text.substr(start, end - start));
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace orvane::test
