#include "campaign/icon_file_win.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "campaign/icon_header.h"

namespace orvane {
namespace {

// GDI+'s flat interface, declared here to keep its C++ headers out.
using GpImage = void;
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
extern "C" {
int WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
int WINAPI GdipLoadImageFromFile(const WCHAR* fileName, GpImage** image);
int WINAPI GdipGetImageRawFormat(GpImage* image, GUID* format);
int WINAPI GdipDisposeImage(GpImage* image);
}

constexpr int kGdiplusOk = 0;
// ImageFormatIcon.
constexpr GUID kImageFormatIcon = {0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// Started once for the process and never shut down: images may be read
// until the very end.
bool StartGdiplus() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    ULONG_PTR token = 0;
    const GdiplusStartupInput input;
    started = GdiplusStartup(&token, &input, nullptr) == kGdiplusOk;
  });
  return started;
}

class GdiplusImage {
 public:
  explicit GdiplusImage(const std::wstring& path) {
    if (GdipLoadImageFromFile(path.c_str(), &image_) != kGdiplusOk) image_ = nullptr;
  }
  ~GdiplusImage() {
    if (image_) GdipDisposeImage(image_);
  }
  GdiplusImage(const GdiplusImage&) = delete;
  GdiplusImage& operator=(const GdiplusImage&) = delete;

  GpImage* get() const { return image_; }

 private:
  GpImage* image_ = nullptr;
};

// The file's own header, for systems whose GDI+ decodes an icon into a
// bitmap and names that bitmap's format instead (Wine does).
bool StartsLikeAnIconFile(const std::wstring& path) {
  constexpr std::size_t kMaxIconBytes = 16 * 1024 * 1024;
  std::ifstream in{std::filesystem::path(path), std::ios::binary};
  std::vector<std::uint8_t> bytes;
  char chunk[8192];
  while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (bytes.size() > kMaxIconBytes) return false;
  }
  return HasIconFileHeader(bytes);
}

}  // namespace

bool IsIconFile(const std::wstring& path) {
  if (path.empty() || !StartGdiplus() || !PathFileExistsW(path.c_str())) return false;
  const GdiplusImage image(path);
  if (!image.get()) return false;
  GUID format{};
  if (GdipGetImageRawFormat(image.get(), &format) != kGdiplusOk) return false;
  return IsEqualGUID(format, kImageFormatIcon) || StartsLikeAnIconFile(path);
}

}  // namespace orvane
