/*
 * Substitutes a link into a registered command line by plain text replacement, adding no quoting
 * of its own.
 */
#include "shell/url_command.h"

namespace orvane {

std::wstring InsertUrl(std::wstring_view command, std::wstring_view url) {
  constexpr std::wstring_view kPlaceholder = L"%1";
  std::wstring result;
  bool inserted = false;
  std::size_t start = 0;
  for (std::size_t found; (found = command.find(kPlaceholder, start)) != std::wstring_view::npos;
       start = found + kPlaceholder.size()) {
    result.append(command.substr(start, found - start));
    result.append(url);
    inserted = true;
  }
  result.append(command.substr(start));
  if (!inserted) {
    result += L' ';
    result.append(url);
  }
  return result;
}

}  // namespace orvane
