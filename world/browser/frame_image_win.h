// The screencast's frames: Base64 JPEG from the engine, decoded to 32-bit
// BGRA rows (top row first) that GDI paints as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane::velbrow {

struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, BGRA
};

// Frames beyond this size in either direction are refused.
inline constexpr int kMaxFrameSide = 8192;

// Decodes one frame; the calling thread must have COM started. Nothing when
// the data is not a picture of a sensible size.
std::optional<FrameImage> DecodeFrame(std::string_view base64Jpeg);

}  // namespace orvane::velbrow
