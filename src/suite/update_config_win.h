// The suite updater's per-component records ("updatecfg").
#pragma once

#include <cstddef>

namespace orvane {

// Reads value valueName of the record for section (a component's file name)
// into output, a buffer of capacity characters: first from the registry,
// then, when fallback is allowed, from the suite folder's "updatecfg.ini"
// (where defaultText answers a missing value). Answers the bytes (registry)
// or characters (ini) stored, 0 on failure. The output always ends in a zero.
std::size_t ReadUpdateCfg(const wchar_t* section, const wchar_t* valueName,
                          const wchar_t* defaultText, wchar_t* output, std::size_t capacity,
                          bool fallback);

}  // namespace orvane
