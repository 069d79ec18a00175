// The campaign document comes from the network: the outer JSON, the opened
// payload's Base64 and the payload's JSON must all be read without a fault.
// The input is split at its first NUL: before it the body, after it the text
// the opening hands back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/dskt_link_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view body = input.substr(0, split);
  const std::string opened(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
  const auto config =
      orvane::ReadCampaignDocument(body, [&](const orvane::SealedCampaign&) { return opened; });
  // Whatever is accepted is a campaign with a real time window.
  if (config && config->stime >= config->etime) __builtin_trap();
  // The payload on its own, as if it had been opened.
  const auto direct = orvane::ReadCampaignPayload(input);
  if (direct && direct->stime >= direct->etime) __builtin_trap();
  return 0;
}
