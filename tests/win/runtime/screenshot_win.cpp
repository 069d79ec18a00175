/*
 * Captures the whole screen by running a shell command on the host through RunHostProgram. It then
 * polls until the PNG appears at the given Windows path and decodes it with WIC into 32-bit BGRA
 * pixels, which Screenshot::At reads by coordinate. ReadPng relies on CoCreateInstance, so COM
 * must already be initialised on the calling thread. Otherwise the factory call fails and the
 * result is nullopt.
 */
#include "screenshot_win.h"

#include <wincodec.h>

#include "base/com_ptr_win.h"
#include "engine_probe_win.h"
#include "engine_settings_win.h"
#include "command_line_quote.h"

namespace orvane::test {

// Points outside the image give nullopt. Rows are packed at width * 4 bytes, the stride ReadPng
// copies with, so for width 800 the point (2, 1) starts at (1 * 800 + 2) * 4 = 3208. The bytes
// there are B, G, R, A, which is why RGB reads them in reverse.
std::optional<COLORREF> Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) * 4;
  return RGB(pixels[at + 2], pixels[at + 1], pixels[at]);
}

namespace {

std::optional<Screenshot> ReadPng(const std::wstring& file) {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.put())))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.put()))) {
    return std::nullopt;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0;
  UINT height = 0;
  // Only frame 0 is read. The converter turns any source format into 32bppBGRA, so At can always
  // assume four bytes per pixel.
  if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
      FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                   0.0, WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  // The buffer holds exactly width * height * 4 bytes, and the stride passed below is width * 4,
  // so there is no row padding.
  shot.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(shot.pixels.size()),
                                   shot.pixels.data()))) {
    return std::nullopt;
  }
  return shot;
}

}  // namespace

std::optional<Screenshot> TakeScreenshot(const std::wstring& pngFile) {
  // Removing any earlier file first keeps the wait loop below from taking a stale screenshot as
  // the new one.
  DeleteFileW(pngFile.c_str());
  const std::string hostFile = velbrow::HostPathOf(pngFile);
  // Without a host-side name for the file the host command could not write to it, so no screenshot
  // is taken.
  if (hostFile.empty()) return std::nullopt;
  // Written under another name and renamed, so a half-written file is never read.
  const std::wstring script = L"import -window root \"png:$1.part\" && mv \"$1.part\" \"$1\"";
  // Each byte becomes one wide character, which keeps ASCII paths as they are.
  std::wstring wideFile(hostFile.begin(), hostFile.end());
  // With sh -c the word after the script ("shot") becomes $0 and the quoted file becomes $1, the
  // name the script writes and renames.
  if (!RunHostProgram("/bin/sh", L"-c " + velbrow::QuoteArgument(script) + L" shot " +
                                     velbrow::QuoteArgument(wideFile))) {
    return std::nullopt;
  }
  // Because of the rename, the file's mere existence means it is complete. The loop gives it 20
  // seconds, checking every 50 ms.
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (GetFileAttributesW(pngFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() >= deadline) return std::nullopt;
    Sleep(50);
  }
  return ReadPng(pngFile);
}

}  // namespace orvane::test
