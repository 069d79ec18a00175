/*
 * Checks PeHeaders::Read, which reads the DOS and NT headers through a FileReadAt callback,
 * together with the queries on its result: NT offset, signature, machine, section count, any data
 * directory entry and the certificate table for a chosen layout. Most tests read through
 * ReadStrictly, so a read past the file's end fails the test even when the outcome is right. Read
 * refuses a file without MZ or without room for the 248 bytes of 32-bit NT headers. A wrong PE
 * signature is only reported. When a layout's headers do not fit, or the certificate entry does
 * not lie inside the file, the query gives nullopt instead. ImageReadAt's own bounds are tested
 * last.
 */
#include "signing/pe_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "native/signing/pe_image_builder.h"

namespace orvane {

// Lets googletest print a PeDataDirectory as {address, size} in failure messages; it is found by
// argument-dependent lookup, so it must stay in namespace orvane beside the type.
void PrintTo(const PeDataDirectory& entry, std::ostream* out) {
  *out << "{" << entry.address << ", " << entry.size << "}";
}

namespace {

using namespace orvane::test;

const Bytes kTable = WinCertificate({0x30, 0x03, 0x02, 0x01, 0x05});

// Reads image like a file of its size, and fails the test on any read the
// reader makes outside the file: every offset must be bounded before use.
std::optional<PeHeaders> ReadStrictly(const Bytes& image) {
  // The bound is tested without forming offset + size, so an offset near 2^64 cannot wrap past the
  // check.
  const FileReadAt readAt = [&image](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    if (offset > image.size() || buffer.size() > image.size() - offset) {
      ADD_FAILURE() << "read of " << buffer.size() << " bytes at " << offset << " in a file of "
                    << image.size();
      // ADD_FAILURE does not abort; returning false sends Read down its own failure path.
      return false;
    }
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                buffer.begin());
    return true;
  };
  return PeHeaders::Read(image.size(), readAt);
}

PeLayout LayoutOf(bool pe64) { return pe64 ? PeLayout::kPe32Plus : PeLayout::kPe32; }

struct RefusedCase {
  const char* name;
  std::function<void(Bytes&)> damage;
};

class RefusedHeadersTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHeadersTest, AreNotRead) {
  // Every refused case starts from a good 32-bit image.
  Bytes image = PeImage(kTable, false);
  GetParam().damage(image);
  EXPECT_FALSE(ReadStrictly(image).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedHeadersTest,
    testing::Values(
        RefusedCase{"EmptyFile", [](Bytes& image) { image.clear(); }},
        RefusedCase{"ShorterThanTheDosHeader", [](Bytes& image) { image.resize(63); }},
        RefusedCase{"NoMz", [](Bytes& image) { image[0] = 'Z'; }},
        RefusedCase{"MzSwapped", [](Bytes& image) { std::swap(image[0], image[1]); }},
        RefusedCase{"MzInLowerCase",
                    [](Bytes& image) {
                      // The MZ check is case-sensitive, so a lowercase pair is refused like any
                      // other wrong pair.
                      image[0] = 'm';
                      image[1] = 'z';
                    }},
        RefusedCase{"NtHeadersBeyondTheFile",
                    [](Bytes& image) {
                      // An NT offset equal to the file size leaves no header byte inside the file.
                      PutLe32(image, 0x3C, static_cast<std::uint32_t>(image.size()));
                    }},
        RefusedCase{"NtHeadersOneByteShort",
                    [](Bytes& image) {
                      // Leaves 247 bytes for the 248 bytes of 32-bit NT headers.
                      PutLe32(image, 0x3C, static_cast<std::uint32_t>(image.size() - 247));
                    }},
        // The offset's top bit set: no sum with it may wrap.
        RefusedCase{"NtOffsetWraps", [](Bytes& image) { PutLe32(image, 0x3C, 0xFFFFFFF0u); }},
        RefusedCase{"NtOffsetHighBit", [](Bytes& image) { PutLe32(image, 0x3C, 0x80000080u); }}),
    [](const testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

TEST(PeHeadersTest, ReadsBothLayouts) {
  struct Case {
    bool pe64;
    std::uint16_t machine;
  };
  for (const Case c : {Case{false, kPeMachineI386}, Case{true, kPeMachineAmd64}}) {
    SCOPED_TRACE(c.pe64);
    Bytes image = PeImage(kTable, c.pe64);
    // Both bytes of the 16-bit count are nonzero, so a reader taking one byte or the wrong byte
    // order would report 0x03 or 0x0302.
    PutLe16(image, kNtOffset + 6, 0x0203);  // section count, both bytes in use
    const std::optional<PeHeaders> headers = ReadStrictly(image);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->NtOffset(), kNtOffset);
    EXPECT_TRUE(headers->HasNtSignature());
    EXPECT_EQ(headers->Machine(), c.machine);
    EXPECT_EQ(headers->SectionCount(), 0x0203);
    // PeImage puts the table at kHeadersEnd, right after the headers, with kTable's size.
    const PeDataDirectory table{static_cast<std::uint32_t>(kHeadersEnd),
                                static_cast<std::uint32_t>(kTable.size())};
    EXPECT_EQ(headers->Directory(LayoutOf(c.pe64), kPeCertificateDirectory), table);
    EXPECT_EQ(headers->CertificateTable(LayoutOf(c.pe64)), table);
    // The other layout looks 16 bytes away, where this image has nothing.
    EXPECT_EQ(headers->Directory(LayoutOf(!c.pe64), kPeCertificateDirectory), PeDataDirectory{});
    // A zero entry is no table, so CertificateTable refuses what Directory reports as {0, 0}.
    EXPECT_EQ(headers->CertificateTable(LayoutOf(!c.pe64)), std::nullopt);
  }
}

TEST(PeHeadersTest, EveryDirectoryIsFoundWhereItsLayoutPutsIt) {
  for (const bool pe64 : {false, true}) {
    // An empty table leaves every entry zero until the loop fills them.
    Bytes image = PeImage({}, pe64);
    for (std::uint32_t i = 0; i < kPeDirectoryCount; ++i) {
      // Distinct values with high bits set in both fields expose a swapped or shifted entry and
      // any truncation of the 32-bit fields.
      PutLe32(image, DirectoryAt(pe64, i), 0x80000000u | i);
      PutLe32(image, DirectoryAt(pe64, i) + 4, 0xFF000000u | i);
    }
    const std::optional<PeHeaders> headers = ReadStrictly(image);
    ASSERT_TRUE(headers);
    for (std::uint32_t i = 0; i < kPeDirectoryCount; ++i) {
      SCOPED_TRACE(testing::Message() << "pe64 " << pe64 << ", directory " << i);
      EXPECT_EQ(headers->Directory(LayoutOf(pe64), i),
                (PeDataDirectory{0x80000000u | i, 0xFF000000u | i}));
    }
    // An index past the last entry has nothing to read.
    EXPECT_EQ(headers->Directory(LayoutOf(pe64), kPeDirectoryCount), std::nullopt);
  }
}

TEST(PeHeadersTest, SignatureIsReportedNotRequired) {
  struct Case {
    const char (&signature)[5];
    bool expected;
  };
  // Each rejected case differs from the real signature in its last byte, its first letter or its
  // letter case. Read must succeed for all of them; only HasNtSignature changes.
  const Case cases[] = {{"PE\0\0", true}, {"PE\0x", false}, {"NE\0\0", false}, {"pe\0\0", false}};
  for (const Case& c : cases) {
    Bytes image = PeImage(kTable, false);
    std::copy_n(c.signature, 4, image.begin() + kNtOffset);
    const std::optional<PeHeaders> headers = ReadStrictly(image);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->HasNtSignature(), c.expected) << c.signature;
  }
}

// The NT headers at the very end of the file, followed by `extra` bytes.
Bytes HeadersAtTheEnd(bool pe64, std::size_t extra) {
  Bytes image = PeImage({}, pe64);
  // The entry {0x10, 0x20} lies inside the headers, so it lies inside the file whenever its slot
  // can be read at all.
  SetCertificateDirectory(image, pe64, 0x10, 0x20);
  // Cuts the file extra bytes after the 248 bytes of 32-bit NT headers.
  image.resize(kNtOffset + kPeNtHeaders32Bytes + extra);
  return image;
}

TEST(PeHeadersTest, ALayoutNeedsItsWholeHeadersInTheFile) {
  struct Case {
    bool pe64;
    std::size_t extra;  // bytes after the PE32 layout's 248
    bool found;
  };
  // The 64-bit headers take 264 bytes, 16 more than the 32-bit ones: 15 extra bytes leave the slot
  // unreadable and 16 make it readable. Read succeeds in every case; only the queries for a layout
  // that does not fit give nullopt.
  const Case cases[] = {
      {false, 0, true},
      {true, 0, false},
      {true, 15, false},
      {true, 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pe64 " << c.pe64 << ", extra " << c.extra);
    const std::optional<PeHeaders> headers = ReadStrictly(HeadersAtTheEnd(c.pe64, c.extra));
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->Directory(LayoutOf(c.pe64), kPeCertificateDirectory).has_value(), c.found);
    EXPECT_EQ(headers->CertificateTable(LayoutOf(c.pe64)).has_value(), c.found);
  }
}

// One certificate entry, and whether CertificateTable must accept it; Directory returns the entry
// unchanged either way.
struct PlaceCase {
  const char* name;
  std::uint32_t offset;
  std::uint32_t size;
  bool found;
};

class CertificateTablePlaceTest : public testing::TestWithParam<PlaceCase> {};

// The image is the headers and 0x40 bytes after them.
TEST_P(CertificateTablePlaceTest, LiesInsideTheFile) {
  const PlaceCase& c = GetParam();
  for (const bool pe64 : {false, true}) {
    SCOPED_TRACE(pe64);
    Bytes image = PeImage({}, pe64);
    // The file is kHeadersEnd + 0x40 bytes long, which is kEnd below.
    image.resize(kHeadersEnd + 0x40);
    SetCertificateDirectory(image, pe64, c.offset, c.size);
    const std::optional<PeHeaders> headers = ReadStrictly(image);
    ASSERT_TRUE(headers);
    const PeDataDirectory entry{c.offset, c.size};
    EXPECT_EQ(headers->Directory(LayoutOf(pe64), kPeCertificateDirectory), entry);
    // When CertificateTable accepts an entry, it gives back that entry itself.
    EXPECT_EQ(headers->CertificateTable(LayoutOf(pe64)),
              c.found ? std::optional(entry) : std::nullopt);
  }
}

// 0x400 + 0x40 = 0x440, one past the file's last byte.
constexpr auto kEnd = static_cast<std::uint32_t>(kHeadersEnd + 0x40);

// A table needs a nonzero offset and size and must end at or before 0x440, with the sum taken
// without 32-bit wrap. For example, 0x43F + 1 ends exactly at the end, 0x400 + 0x41 ends one byte
// past it, and 0xFFFFFFF0 + 0x20 would wrap to 0x10. A table lying inside the headers is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CertificateTablePlaceTest,
    testing::Values(PlaceCase{"WholeTail", kHeadersEnd, 0x40, true},
                    PlaceCase{"EndsAtTheEnd", kEnd - 1, 1, true},
                    PlaceCase{"InsideTheHeaders", 0x10, 0x20, true},
                    PlaceCase{"Unsigned", 0, 0, false},
                    PlaceCase{"NoOffset", 0, 0x10, false},
                    PlaceCase{"NoSize", kHeadersEnd, 0, false},
                    PlaceCase{"OneBytePastTheEnd", kHeadersEnd, 0x41, false},
                    PlaceCase{"StartsAtTheEnd", kEnd, 1, false},
                    PlaceCase{"StartsBeyondTheEnd", 0x7FFFFFFF, 1, false},
                    PlaceCase{"SumWraps", 0xFFFFFFF0u, 0x20, false},
                    PlaceCase{"HugeSize", 0x10, 0xFFFFFFFFu, false}),
    [](const testing::TestParamInfo<PlaceCase>& test) { return std::string(test.param.name); });

TEST(PeHeadersTest, AFailingReadReadsNothing) {
  const Bytes image = PeImage(kTable, true);
  // Failing the first read, then the second, shows that Read makes at least two reads for a 64-bit
  // image and stops at the first one that fails.
  for (int failAt = 0; failAt < 2; ++failAt) {
    SCOPED_TRACE(failAt);
    int reads = 0;
    const FileReadAt readAt = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
      if (reads++ == failAt) return false;
      // Reads that are not failed are served like any other read of the image.
      return ImageReadAt(image)(offset, buffer);
    };
    EXPECT_FALSE(PeHeaders::Read(image.size(), readAt).has_value());
    EXPECT_EQ(reads, failAt + 1);
  }
}

TEST(PeHeadersTest, ImageReadAtRefusesBytesOutsideTheImage) {
  const Bytes image{1, 2, 3, 4};
  const FileReadAt readAt = ImageReadAt(image);
  struct Case {
    std::uint64_t offset;
    std::size_t size;
    bool read;
  };
  // A zero-length read at offset 4, the end of the four bytes, succeeds, while offset 5 fails even
  // for zero bytes. 2 + 3 runs one byte past the end, and offset ~0 must be refused without its
  // sum with 2 wrapping to 1.
  const Case cases[] = {{0, 4, true},  {3, 1, true},  {4, 0, true},           {4, 1, false},
                        {2, 3, false}, {5, 0, false}, {~std::uint64_t{0}, 2, false}};
  for (const Case& c : cases) {
    // Prefilled with 0xEE, so a successful read that copied nothing would not match the image.
    std::vector<std::uint8_t> buffer(c.size, 0xEE);
    EXPECT_EQ(readAt(c.offset, buffer), c.read) << c.offset << "+" << c.size;
    if (c.read) {
      EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(),
                             image.begin() + static_cast<std::ptrdiff_t>(c.offset)));
    }
  }
}

}  // namespace
}  // namespace orvane
