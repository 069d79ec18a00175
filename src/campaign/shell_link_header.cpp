#include "campaign/shell_link_header.h"

namespace orvane {

bool IsShellLinkHeader(std::string_view bytes) {
  // The class id as stored: its first three fields low byte first.
  constexpr unsigned char kPrefix[kShellLinkHeaderPrefix] = {
      0x4C, 0x00, 0x00, 0x00,                          // header size
      0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,  // 00021401-0000-0000-
      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46,  // C000-000000000046
  };
  if (bytes.size() < kShellLinkHeaderPrefix) return false;
  for (std::size_t i = 0; i < kShellLinkHeaderPrefix; ++i) {
    if (static_cast<unsigned char>(bytes[i]) != kPrefix[i]) return false;
  }
  return true;
}

}  // namespace orvane
