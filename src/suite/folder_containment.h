// Whether a path lies inside a folder, by whole path elements.
#pragma once

#include <string_view>

namespace orvane {

// True when path names something strictly inside folder: folder's elements
// are path's leading elements (case-insensitive), and path has more. Both
// are full, canonical Windows paths ("C:\a\b"); a trailing backslash on
// folder is ignored. Neither may hold "." or ".." elements.
bool IsInsideFolder(std::wstring_view path, std::wstring_view folder);

}  // namespace orvane
