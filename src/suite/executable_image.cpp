#include "suite/executable_image.h"

namespace orvane {
namespace {

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr std::size_t kNtHeadersOffsetField = 60;
constexpr std::size_t kSectionCountField = 6;  // after the signature and the machine

}  // namespace

std::optional<std::uint32_t> NtHeadersOffset(std::span<const std::uint8_t, kDosHeaderBytes> dosHeader) {
  if (dosHeader[0] != 'M' || dosHeader[1] != 'Z') return std::nullopt;
  return LittleEndian32(dosHeader.data() + kNtHeadersOffsetField);
}

bool AreNtHeaders(std::span<const std::uint8_t, kNtHeadersBytes> ntHeaders) {
  const bool signature = ntHeaders[0] == 'P' && ntHeaders[1] == 'E' && ntHeaders[2] == 0 && ntHeaders[3] == 0;
  const unsigned sections = static_cast<unsigned>(ntHeaders[kSectionCountField]) |
                            static_cast<unsigned>(ntHeaders[kSectionCountField + 1]) << 8;
  return signature && sections != 0;
}

}  // namespace orvane
