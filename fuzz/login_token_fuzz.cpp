// The login token comes from the suite's module: any text must split without
// a fault, each part must be text that the token holds after its key, and no
// part may hold the ";" that ends it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "suite/account_names.h"
#include "suite/vip_page_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string token;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    token += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const orvane::LoginTokenParts parts = orvane::SplitLoginToken(token);
  for (const auto* part : {&parts.q, &parts.t, &parts.s}) {
    if (part->find(u';') != std::u16string::npos) __builtin_trap();
    if (!part->empty() && token.find(*part + u";") == std::u16string::npos) __builtin_trap();
  }
  // The same text as a caller tag: accepted only when it cannot change a
  // command line's shape.
  if (orvane::IsUsableCallerTag(token) &&
      (token.find(u'"') != std::u16string::npos || token.find(u' ') != std::u16string::npos ||
       token.find(u'\\') != std::u16string::npos)) {
    __builtin_trap();
  }
  return 0;
}
