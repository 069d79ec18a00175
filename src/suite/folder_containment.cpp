/*
 * Decides containment by testing folder as a case-insensitive prefix of path that must end at a
 * backslash, after refusing dot elements.
 */
#include "suite/folder_containment.h"

#include "base/wide_text.h"

namespace orvane {
namespace {

bool HasDotElement(std::wstring_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    const std::wstring_view element = path.substr(start, end - start);
    if (element == L"." || element == L"..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsInsideFolder(std::wstring_view path, std::wstring_view folder) {
  while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
  if (folder.empty() || HasDotElement(path) || HasDotElement(folder)) return false;
  if (path.size() <= folder.size() + 1) return false;
  return StartsWithNoCase(path, folder) && path[folder.size()] == L'\\';
}

}  // namespace orvane
