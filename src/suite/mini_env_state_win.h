// The suite's environment state, as its tray-login module reports it.
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// Longer state texts than this are taken as no answer.
inline constexpr std::size_t kMaxMiniEnvStateBytes = 1 << 20;

// Asks the suite's "guardmon\VelTrayLogin.tpi" (only once the suite's
// integrity check accepts it; loaded once and kept) for the state and its
// ciphered form, both converted from the ANSI code page. False when the
// module, one of its three exports or the state is missing; the state stays
// set when only the ciphered form is missing. Both are empty otherwise.
bool QueryMiniEnvState(std::wstring& state, std::wstring& cipheredState);

}  // namespace orvane
