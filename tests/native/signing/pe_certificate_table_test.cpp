/*
 * Checks ReadPeCertificateTable, which finds the certificate table through the DOS header and the
 * NT headers of an image and copies it out. It also checks FirstPkcs7Block, which checks the
 * header of the table's first entry and points at the block after it. Good images come from
 * PeImage; each broken case damages one field of such an image and expects kSignatureUnreadable
 * with the output vector emptied. The overload taking a file size and a FileReadAt callback must
 * refuse a 4 GiB file before any read and turn any failed read into kSignatureUnreadable.
 */
#include "signing/pe_certificate_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "native/signing/pe_image_builder.h"

namespace orvane {
namespace {

using namespace orvane::test;

// The table every good image carries after its headers; a successful read must hand back exactly
// these bytes.
const Bytes kTable = WinCertificate({0x30, 0x03, 0x02, 0x01, 0x05});

TEST(ReadPeCertificateTableTest, ReadsTheTableOfBothLayouts) {
  // Both layouts go through the same call, so the reader must pick the right data directory slot
  // on its own.
  for (const bool pe64 : {false, true}) {
    SCOPED_TRACE(pe64);
    std::vector<std::uint8_t> table;
    EXPECT_EQ(ReadPeCertificateTable(PeImage(kTable, pe64), table), kSignatureOk);
    EXPECT_EQ(table, kTable);
  }
}

TEST(ReadPeCertificateTableTest, MachineDecidesTheLayout) {
  // In the 64-bit layout, where the 32-bit one keeps the certificate entry
  // lies the resource entry: it must not be taken for the table.
  Bytes image = PeImage(kTable, true);
  // DirectoryAt(false, 4) is 0x80 + 4 + 20 + 96 + 32 = 0x118, which in the 64-bit layout is entry
  // 2 (0x80 + 4 + 20 + 112 + 16). A reader using the wrong layout would take the planted {0x10,
  // 0x20} and return 0x20 header bytes from 0x10.
  PutLe32(image, DirectoryAt(false, 4), 0x10);
  PutLe32(image, DirectoryAt(false, 4) + 4, 0x20);
  std::vector<std::uint8_t> table;
  EXPECT_EQ(ReadPeCertificateTable(image, table), kSignatureOk);
  EXPECT_EQ(table, kTable);

  // A 32-bit machine with the same bytes reads the 32-bit slot.
  PutLe16(image, kNtOffset + 4, 0x014C);
  // Only the machine field changed (0x014C is what PeImage writes for a 32-bit image); the
  // optional header still carries the 64-bit magic, so the machine alone must choose the slot.
  EXPECT_EQ(ReadPeCertificateTable(image, table), kSignatureOk);
  // The table offset is a file offset and may point inside the headers: the planted entry yields
  // the 0x20 bytes from 0x10 to 0x30.
  EXPECT_EQ(table, Bytes(image.begin() + 0x10, image.begin() + 0x30));
}

// One damaged image: name becomes the test's name, and pe64 picks the layout of the good image
// that damage then changes in place.
struct BrokenCase {
  const char* name;
  bool pe64;
  std::function<void(Bytes&)> damage;
};

class BrokenImageTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenImageTest, IsUnreadable) {
  const BrokenCase& c = GetParam();
  Bytes image = PeImage(kTable, c.pe64);
  c.damage(image);
  // Prefilled so that the check below shows a failure clears the output instead of leaving earlier
  // contents.
  std::vector<std::uint8_t> table{1, 2, 3};
  EXPECT_EQ(ReadPeCertificateTable(image, table), kSignatureUnreadable);
  EXPECT_TRUE(table.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenImageTest,
    testing::Values(
        BrokenCase{"EmptyFile", false, [](Bytes& image) { image.clear(); }},
        BrokenCase{"ShorterThanTheDosHeader", false, [](Bytes& image) { image.resize(63); }},
        BrokenCase{"NoMz", false, [](Bytes& image) { image[0] = 'Z'; }},
        BrokenCase{
            "NtHeadersBeyondTheFile", false,
            [](Bytes& image) { PutLe32(image, 0x3C, static_cast<std::uint32_t>(image.size())); }},
        BrokenCase{"NtHeadersCutShort", false,
                   [](Bytes& image) {
                     // The 32-bit NT headers take 4 + 20 + 224 = 248 bytes; placing them 247 bytes
                     // before the end leaves them one byte short.
                     PutLe32(image, 0x3C, static_cast<std::uint32_t>(image.size() - 247));
                   }},
        BrokenCase{"NtHeadersOffsetWraps", false,
                   [](Bytes& image) { PutLe32(image, 0x3C, 0xFFFFFFF0u); }},
        // Room for the 32-bit headers but not for the 64-bit ones.
        BrokenCase{"Amd64HeadersCutShort", true,
                   [](Bytes& image) {
                     // The last 250 bytes hold the 248 bytes of 32-bit headers but not the 4 + 20
                     // + 240 = 264 bytes of 64-bit ones, which the machine field copied along with
                     // them asks for.
                     const std::size_t at = image.size() - 250;
                     std::copy(image.begin() + kNtOffset, image.begin() + kNtOffset + 250,
                               image.begin() + static_cast<std::ptrdiff_t>(at));
                     PutLe32(image, 0x3C, static_cast<std::uint32_t>(at));
                   }},
        BrokenCase{"Unsigned", false,
                   [](Bytes& image) { SetCertificateDirectory(image, false, 0, 0); }},
        BrokenCase{"SizeWithoutOffset", false,
                   [](Bytes& image) { SetCertificateDirectory(image, false, 0, 16); }},
        BrokenCase{"OffsetWithoutSize", true,
                   [](Bytes& image) {
                     // An offset with size 0 must be refused in the 64-bit slot as well.
                     SetCertificateDirectory(image, true, static_cast<std::uint32_t>(kHeadersEnd),
                                             0);
                   }},
        BrokenCase{"TablePastTheEnd", false, [](Bytes& image) { image.resize(image.size() - 1); }},
        BrokenCase{"OffsetPlusSizeWraps", false,
                   [](Bytes& image) { SetCertificateDirectory(image, false, 0xFFFFFFF0u, 0x20); }},
        BrokenCase{"TableAboveTheBound", false,
                   [](Bytes& image) {
                     // The file is large enough to hold the oversized table, so only the bound can
                     // refuse it.
                     image.resize(kHeadersEnd + kMaxCertificateTableBytes + 8);
                     SetCertificateDirectory(image, false, static_cast<std::uint32_t>(kHeadersEnd),
                                             kMaxCertificateTableBytes + 8);
                   }}),
    [](const testing::TestParamInfo<BrokenCase>& test) { return std::string(test.param.name); });

// Together with TableAboveTheBound, pins kMaxCertificateTableBytes as an inclusive limit.
TEST(ReadPeCertificateTableTest, TableAtTheBoundIsRead) {
  Bytes image = PeImage(kTable, false);
  // Grows the file so a table of exactly the bound fits; its bytes past kTable are zeros, and only
  // the size is checked.
  image.resize(kHeadersEnd + kMaxCertificateTableBytes);
  SetCertificateDirectory(image, false, kHeadersEnd, kMaxCertificateTableBytes);
  std::vector<std::uint8_t> table;
  EXPECT_EQ(ReadPeCertificateTable(image, table), kSignatureOk);
  EXPECT_EQ(table.size(), kMaxCertificateTableBytes);
}

// 1 << 32 bytes is 4 GiB; the size alone must decide the refusal, so the counting callback must
// stay uncalled.
TEST(ReadPeCertificateTableTest, FilesOfFourGibibytesAreRefusedUnread) {
  int reads = 0;
  const FileReadAt readAt = [&reads](std::uint64_t, std::span<std::uint8_t>) {
    ++reads;
    return false;
  };
  std::vector<std::uint8_t> table;
  EXPECT_EQ(ReadPeCertificateTable(std::uint64_t{1} << 32, readAt, table), kSignatureUnreadable);
  EXPECT_EQ(reads, 0);
}

TEST(ReadPeCertificateTableTest, AFailingReadIsUnreadable) {
  const Bytes image = PeImage(kTable, false);
  // Fails the first, second and third read in turn; each must end in kSignatureUnreadable and an
  // empty table.
  for (int failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE(failAt);
    int reads = 0;
    // Serves each read from image as if it were the file, until the read numbered failAt.
    const FileReadAt readAt = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
      if (reads++ == failAt) return false;
      std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                  buffer.begin());
      return true;
    };
    std::vector<std::uint8_t> table;
    EXPECT_EQ(ReadPeCertificateTable(image.size(), readAt, table), kSignatureUnreadable);
    EXPECT_TRUE(table.empty());
  }
}

// One table for FirstPkcs7Block, the code it must return and the size of the block it must point
// at, 0 when it points at nothing.
struct BlockCase {
  const char* name;
  Bytes table;
  int result;
  std::size_t blockSize;
};

class FirstPkcs7BlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(FirstPkcs7BlockTest, ChecksTheEntryHeader) {
  const BlockCase& c = GetParam();
  std::span<const std::uint8_t> block;
  EXPECT_EQ(FirstPkcs7Block(c.table, block), c.result);
  EXPECT_EQ(block.size(), c.blockSize);
  if (!block.empty()) {
    // The block starts right after the 8-byte entry header, inside the caller's table rather than
    // in a copy.
    EXPECT_EQ(block.data(), c.table.data() + 8);
  }
}

// Builds a table of size bytes filled with 0xEE, with a little-endian entry header: 32-bit length
// at 0, 16-bit revision at 4, 16-bit type at 6.
Bytes Entry(std::uint32_t length, std::uint16_t revision, std::uint16_t type, std::size_t size) {
  Bytes table(size, 0xEE);
  PutLe32(table, 0, length);
  PutLe16(table, 4, revision);
  PutLe16(table, 6, type);
  return table;
}

// The entry must have revision 0x0200 and type 2, both read little-endian, and the table must
// reach at least one byte past the 8-byte header. The block size is the entry length minus 8, cut
// to the table: length 24 in 40 bytes gives 16, length 4096 gives 40 - 8 = 32, and length 4 gives
// an empty block still reported as kSignatureOk.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPkcs7BlockTest,
    testing::Values(
        BlockCase{"Empty", {}, kSignatureTableTooShort, 0},
        BlockCase{"HeaderOnly", Entry(8, 0x0200, 2, 8), kSignatureTableTooShort, 0},
        BlockCase{"OneByteBlock", Entry(9, 0x0200, 2, 9), kSignatureOk, 1},
        BlockCase{"RevisionOne", Entry(16, 0x0100, 2, 16), kSignatureNotPkcs7, 0},
        BlockCase{"X509Type", Entry(16, 0x0200, 1, 16), kSignatureNotPkcs7, 0},
        BlockCase{"ByteSwappedRevision", Entry(16, 0x0002, 2, 16), kSignatureNotPkcs7, 0},
        BlockCase{"LengthCountsTheHeader", Entry(24, 0x0200, 2, 40), kSignatureOk, 16},
        BlockCase{"LengthBeyondTheTable", Entry(4096, 0x0200, 2, 40), kSignatureOk, 32},
        BlockCase{"LengthShorterThanTheHeader", Entry(4, 0x0200, 2, 40), kSignatureOk, 0}),
    [](const testing::TestParamInfo<BlockCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
