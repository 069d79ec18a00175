/*
 * Accepts a file only when its headers can be read, carry the NT signature and declare at least
 * one section.
 */
#include "suite/executable_image.h"

#include <optional>

#include "signing/pe_headers.h"

namespace orvane {

bool IsExecutableImage(std::uint64_t fileSize, const FileReadAt& readAt) {
  const std::optional<PeHeaders> headers = PeHeaders::Read(fileSize, readAt);
  return headers && headers->HasNtSignature() && headers->SectionCount() != 0;
}

}  // namespace orvane
