// A screenshot of the whole X display, taken by ImageMagick's import on the
// host, as a person would see the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // BGRA rows, top first

  // Red, green, blue at a screen point.
  std::optional<COLORREF> At(int x, int y) const;
};

// Takes a screenshot into pngFile (a Windows path) and reads it back.
std::optional<Screenshot> TakeScreenshot(const std::wstring& pngFile);

}  // namespace orvane::test
