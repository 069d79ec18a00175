// Whether a file is a Windows executable image, judged by its headers: the
// DOS header's "MZ", and at the offset it names the "PE\0\0" signature of
// NT headers that declare at least one section.
#pragma once

#include <cstdint>

#include "signing/signed_file.h"

namespace orvane {

// The file of fileSize bytes, read through readAt, has such headers; false
// when they do not lie wholly inside it or cannot be read.
bool IsExecutableImage(std::uint64_t fileSize, const FileReadAt& readAt);

}  // namespace orvane
