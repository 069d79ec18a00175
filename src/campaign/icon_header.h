// The head of an icon file (.ico): its header and image directory.
#pragma once

#include <cstdint>
#include <span>

namespace orvane {

// True when bytes begin with an icon file's header (reserved 0, type 1, at
// least one image) whose directory entries all lie inside the bytes and
// point at image data inside them too.
bool HasIconFileHeader(std::span<const std::uint8_t> bytes);

}  // namespace orvane
