// The PE headers come from whatever file is checked (the runtime, the suite's
// modules, any file the page asks the version of): any bytes must give a
// result without a fault or a read outside the file, and what is read must
// hold what the reader promises of it.
//
// The first byte picks the mode. Even: the rest is the file as is. Odd: the
// rest edits a well-formed image of either layout (cut it short, then
// overwrite bytes), which reaches the directory checks at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "../tests/native/signing/pe_image_builder.h"
#include "signing/pe_headers.h"
#include "suite/executable_image.h"

namespace {

using namespace orvane::test;

void Check(const Bytes& image) {
  const orvane::FileReadAt readAt = [&image](std::uint64_t offset,
                                             std::span<std::uint8_t> buffer) {
    // The reader bounds every read itself.
    if (offset > image.size() || buffer.size() > image.size() - offset) __builtin_trap();
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                buffer.begin());
    return true;
  };
  const std::optional<orvane::PeHeaders> headers = orvane::PeHeaders::Read(image.size(), readAt);
  // A file the page names counts as a program only with the NT signature and
  // at least one section, both inside the file.
  if (orvane::IsExecutableImage(image.size(), readAt)) {
    if (!headers) __builtin_trap();
    const std::size_t at = headers->NtOffset();
    if (at + 8 > image.size() || image[at] != 'P' || image[at + 1] != 'E' || image[at + 2] != 0 ||
        image[at + 3] != 0 || (image[at + 6] | image[at + 7]) == 0) {
      __builtin_trap();
    }
  }
  if (!headers) return;
  const std::uint64_t nt = headers->NtOffset();
  if (image.size() < 2 || image[0] != 'M' || image[1] != 'Z') __builtin_trap();
  if (nt + orvane::kPeNtHeaders32Bytes > image.size()) __builtin_trap();
  for (const auto layout : {orvane::PeLayout::kPe32, orvane::PeLayout::kPe32Plus}) {
    const std::size_t whole = layout == orvane::PeLayout::kPe32 ? orvane::kPeNtHeaders32Bytes
                                                                 : orvane::kPeNtHeaders64Bytes;
    for (std::size_t i = 0; i <= orvane::kPeDirectoryCount; ++i) {
      const bool expected = i < orvane::kPeDirectoryCount && nt + whole <= image.size();
      if (headers->Directory(layout, i).has_value() != expected) __builtin_trap();
    }
    if (const auto table = headers->CertificateTable(layout)) {
      if (table->address == 0 || table->size == 0 ||
          std::uint64_t{table->address} + table->size > image.size())
        __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Bytes rest(data + 1, data + size);
  if ((data[0] & 1) == 0) {
    Check(rest);
    return 0;
  }

  Bytes image = PeImage(WinCertificate({0x30, 0x00}), (data[0] & 2) != 0);
  std::size_t at = 0;
  if (rest.size() >= 2) {
    // Keep a prefix (all of it when the number is large).
    const std::size_t keep = static_cast<std::size_t>(rest[0] | rest[1] << 8);
    if (keep < image.size()) image.resize(keep);
    at = 2;
  }
  for (; at + 3 <= rest.size() && !image.empty(); at += 3) {
    const std::size_t offset =
        static_cast<std::size_t>(rest[at] | rest[at + 1] << 8) % image.size();
    image[offset] = rest[at + 2];
  }
  Check(image);
  return 0;
}
