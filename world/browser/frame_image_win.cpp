/*
 * Turns one Base64 JPEG into a top-down BGRA buffer with Windows Imaging Component. The decoded
 * bytes become an in-memory stream, and a decoder is chosen from their content. The first frame's
 * size is checked, then a format converter copies the pixels out. Any failed step yields nothing
 * rather than a partial image.
 */
#include "frame_image_win.h"

#include <windows.h>
#include <wincodec.h>

#include "base/com_ptr_win.h"
#include "crypto/base64.h"

namespace orvane::velbrow {

std::optional<FrameImage> DecodeFrame(std::string_view base64Jpeg) {
  std::vector<std::uint8_t> bytes = Base64Decode(base64Jpeg);
  // The stream takes a DWORD length, so more than 32 bits of bytes is refused before the cast;
  // empty input is refused too.
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return std::nullopt;
  // A factory is created per frame, which is why COM must be started on the calling thread.
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.put())))) {
    return std::nullopt;
  }
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size())))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put()))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  // Only frame 0 is read.
  if (FAILED(decoder->GetFrame(0, frame.put()))) return std::nullopt;
  UINT width = 0;
  UINT height = 0;
  // Bounding both sides keeps the sizes in a UINT: 8192 x 8192 x 4 is 268435456 bytes.
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > static_cast<UINT>(kMaxFrameSide) || height > static_cast<UINT>(kMaxFrameSide)) {
    return std::nullopt;
  }
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  FrameImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Rows are packed with no padding, for example 1280 wide gives 5120-byte rows, matching the
  // stride passed below. Multiplication is done in size_t.
  image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // A null rectangle copies the whole frame.
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(image.pixels.size()),
                                   image.pixels.data()))) {
    return std::nullopt;
  }
  return image;
}

}  // namespace orvane::velbrow
