#include "window/png_resource_win.h"

#include <cstring>

#include "base/com_ptr_win.h"
#include "base/global_memory_win.h"

namespace orvane {
namespace {

// The resource's bytes, copied into movable memory a stream can be made on.
GlobalMemory CopyResource(HMODULE module, int id) {
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
  if (!found) return {};
  const DWORD size = SizeofResource(module, found);
  const HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!size || !bytes) return {};
  GlobalMemory copy(GMEM_MOVEABLE, size);
  GlobalMemory::Lock lock(copy.get());
  if (!lock.bytes()) return {};
  std::memcpy(lock.bytes(), bytes, size);
  return copy;
}

// A decoded copy: an image made from a stream may read the stream again
// whenever it is drawn, and the stream goes when this function returns.
std::unique_ptr<Gdiplus::Bitmap> DecodedCopy(Gdiplus::Bitmap& image) {
  const UINT width = image.GetWidth();
  const UINT height = image.GetHeight();
  if (image.GetLastStatus() != Gdiplus::Ok || !width || !height) return nullptr;
  auto copy = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(width), static_cast<INT>(height),
                                                PixelFormat32bppPARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(copy.get());
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  if (graphics.DrawImage(&image, 0, 0, static_cast<INT>(width), static_cast<INT>(height)) != Gdiplus::Ok) {
    return nullptr;
  }
  return copy;
}

}  // namespace

std::unique_ptr<Gdiplus::Bitmap> LoadPngResource(int id) {
  if (!EnsureGdiplusStarted()) return nullptr;
  GlobalMemory bytes = CopyResource(GetModuleHandleW(nullptr), id);
  if (!bytes) return nullptr;
  ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(bytes.get(), FALSE, stream.put()))) return nullptr;
  Gdiplus::Bitmap decoded(stream.get(), FALSE);  // no colour management
  return DecodedCopy(decoded);
}

}  // namespace orvane
