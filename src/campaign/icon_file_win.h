// Whether a file is an icon image, as GDI+ reads it.
#pragma once

#include <string>

namespace orvane {

// The file exists, loads as an image, and is in the icon format.
bool IsIconFile(const std::wstring& path);

}  // namespace orvane
