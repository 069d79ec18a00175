#pragma once

#include <string>

namespace orvane {

// The file's headers are those of a Windows executable image (see
// executable_image.h); false when they cannot be read.
bool IsExecutableImageFile(const std::wstring& path);

}  // namespace orvane
