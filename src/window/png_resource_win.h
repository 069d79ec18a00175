// Images kept as "PNG" resources of the program.
#pragma once

#include <memory>

#include "base/gdiplus_win.h"

namespace orvane {

// Decodes the "PNG" resource with this id of the program's own module into
// an image of its own (premultiplied 32-bit pixels, ready to draw), so it
// needs neither the resource bytes nor a stream once returned. Null when the
// resource is missing, empty or not an image, or GDI+ cannot start.
std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(int id);

}  // namespace orvane
