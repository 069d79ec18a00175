#include "suite/executable_image.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "native/signing/pe_image_builder.h"
#include "signing/pe_headers.h"

namespace orvane {
namespace {

using namespace orvane::test;

// A PE32 image beginning with first and second, whose NT headers carry
// signature and the given section count.
Bytes Image(char first, char second, const char (&signature)[5], std::uint16_t sections) {
  Bytes image = PeImage({}, false);
  image[0] = static_cast<std::uint8_t>(first);
  image[1] = static_cast<std::uint8_t>(second);
  for (std::size_t i = 0; i < 4; ++i) {
    image[kNtOffset + i] = static_cast<std::uint8_t>(signature[i]);
  }
  PutLe16(image, kNtOffset + 6, sections);
  return image;
}

bool IsExecutable(const Bytes& image) { return IsExecutableImage(image.size(), ImageReadAt(image)); }

TEST(ExecutableImageTest, DosHeaderNamesWhereTheNtHeadersLie) {
  EXPECT_TRUE(IsExecutable(Image('M', 'Z', "PE\0\0", 1)));
  EXPECT_FALSE(IsExecutable(Image('Z', 'M', "PE\0\0", 1)));
  EXPECT_FALSE(IsExecutable(Image('m', 'z', "PE\0\0", 1)));

  // Good headers elsewhere in the file are found only where the DOS header says.
  Bytes moved = Image('M', 'Z', "PE\0\0", 1);
  moved.insert(moved.begin() + kNtOffset, 0x100, 0);
  EXPECT_FALSE(IsExecutable(moved));
  PutLe32(moved, 0x3C, kNtOffset + 0x100);
  EXPECT_TRUE(IsExecutable(moved));

  // An offset past the file, or whose headers would run past it.
  Bytes image = Image('M', 'Z', "PE\0\0", 1);
  for (const std::uint32_t offset : {0xFFFFFFF0u, static_cast<std::uint32_t>(image.size()),
                                     static_cast<std::uint32_t>(image.size() - 247)}) {
    PutLe32(image, 0x3C, offset);
    EXPECT_FALSE(IsExecutable(image)) << offset;
  }
  PutLe32(image, 0x3C, static_cast<std::uint32_t>(image.size() - 248));
  EXPECT_FALSE(IsExecutable(image));  // zeros there: no signature
}

TEST(ExecutableImageTest, NtHeadersNeedTheSignatureAndASection) {
  struct Case {
    const char (&signature)[5];
    std::uint16_t sections;
    bool expected;
  };
  const Case cases[] = {
      {"PE\0\0", 1, true},
      {"PE\0\0", 0x100, true},  // the count's high byte counts too
      {"PE\0\0", 0, false},
      {"PE\0x", 3, false},
      {"NE\0\0", 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsExecutable(Image('M', 'Z', c.signature, c.sections)), c.expected);
  }
}

TEST(ExecutableImageTest, AnyMachineWithThePe32HeadersWholeWillDo) {
  // Only the PE32 layout's 248 bytes need to be in the file, whatever the
  // machine says: nothing after them is looked at.
  for (const bool pe64 : {false, true}) {
    Bytes image = PeImage({}, pe64);
    PutLe16(image, kNtOffset + 6, 2);
    image.resize(kNtOffset + kPeNtHeaders32Bytes);
    EXPECT_TRUE(IsExecutable(image)) << pe64;
    image.pop_back();
    EXPECT_FALSE(IsExecutable(image)) << pe64;
  }
}

}  // namespace
}  // namespace orvane
