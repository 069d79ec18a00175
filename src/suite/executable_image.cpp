#include "suite/executable_image.h"

#include "base/byte_order.h"

namespace orvane {
namespace {

constexpr std::size_t kNtHeadersOffsetField = 60;
constexpr std::size_t kSectionCountField = 6;  // after the signature and the machine

}  // namespace

std::optional<std::uint32_t> NtHeadersOffset(std::span<const std::uint8_t, kDosHeaderBytes> dosHeader) {
  if (dosHeader[0] != 'M' || dosHeader[1] != 'Z') return std::nullopt;
  return ReadLittle32(dosHeader.data() + kNtHeadersOffsetField);
}

bool AreNtHeaders(std::span<const std::uint8_t, kNtHeadersBytes> ntHeaders) {
  const bool signature = ntHeaders[0] == 'P' && ntHeaders[1] == 'E' && ntHeaders[2] == 0 && ntHeaders[3] == 0;
  const unsigned sections = ReadLittle16(ntHeaders.data() + kSectionCountField);
  return signature && sections != 0;
}

}  // namespace orvane
