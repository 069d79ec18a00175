#include "suite/account_names.h"

namespace orvane {

std::u16string ChooseDisplayName(std::u16string_view nickname,
                                 const std::optional<std::u16string>& userName) {
  if (!nickname.empty() && nickname.find(u"VelU") == std::u16string_view::npos) {
    return std::u16string(nickname);
  }
  if (userName) return *userName;
  if (!nickname.empty()) return std::u16string(nickname);
  return kLoginAgainName;
}

namespace {

// The value of the item "key=value;" that starts at an item boundary.
std::u16string ItemValue(std::u16string_view token, std::u16string_view key) {
  std::size_t start = 0;
  while (start < token.size()) {
    // Tokens written by hand, as cookie headers are, put a blank after each ";".
    while (start < token.size() && (token[start] == u' ' || token[start] == u'\t')) ++start;
    const std::size_t end = token.find(u';', start);
    const std::u16string_view item =
        token.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == u'=') {
      // An item that runs to the end of the token is not closed: no value.
      if (end == std::u16string_view::npos) return {};
      return std::u16string(item.substr(key.size() + 1));
    }
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

LoginTokenParts SplitLoginToken(std::u16string_view token) {
  return {ItemValue(token, u"Q"), ItemValue(token, u"T"), ItemValue(token, u"S")};
}

}  // namespace orvane
