// Whether a file is a Windows executable image, judged by its headers: the
// DOS header's "MZ", and at the offset it names the "PE\0\0" signature of
// NT headers that declare at least one section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvane {

inline constexpr std::size_t kDosHeaderBytes = 64;
inline constexpr std::size_t kNtHeadersBytes = 248;

// Where the NT headers lie, when the first 64 bytes begin with "MZ".
std::optional<std::uint32_t> NtHeadersOffset(std::span<const std::uint8_t, kDosHeaderBytes> dosHeader);

// The 248 bytes at that offset begin with "PE\0\0" and count sections.
bool AreNtHeaders(std::span<const std::uint8_t, kNtHeadersBytes> ntHeaders);

}  // namespace orvane
