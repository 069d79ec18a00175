// Version texts of files: from their version resource, or from a theme
// file's marker.
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// "a.b.c.d" of the file's fixed version, most significant part first;
// "0.0.0.0" when it has none. A null path reads the program's own file.
std::wstring GetFileVersionText(const wchar_t* path);

// The version of a suite theme or skin file: its updater record, else the
// marker in its last bytes, else its updater record with the ini fallback.
// The text written to output (capacity characters) is never empty.
bool GetThemeVersion(const wchar_t* path, wchar_t* output, std::size_t capacity);

}  // namespace orvane
