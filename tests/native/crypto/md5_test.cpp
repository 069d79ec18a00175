/*
 * Tests Md5 and HexUpper. The RFC 1321 suite is compared as upper-case hex, and OpenSSL's one-shot
 * MD5 serves as the reference for random inputs around padding boundaries and of many lengths. The
 * string_view and byte-vector overloads of Md5 must agree on the same text.
 */
#include "crypto/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/hex.h"
#include "native/crypto/random_inputs.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

struct DigestCase {
  const char* text;
  const char* digest;
};

class Md5SuiteTest : public testing::TestWithParam<DigestCase> {};

// RFC 1321 appendix A.5, written the way the program writes digests.
TEST_P(Md5SuiteTest, DigestsTheReferenceTexts) {
  const DigestCase& c = GetParam();
  EXPECT_EQ(HexUpper(Md5(std::string_view(c.text))), c.digest);
  // The byte-vector overload must give the same digest as the string_view overload for identical
  // content.
  EXPECT_EQ(Md5(test::BytesOf(c.text)), Md5(std::string_view(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5SuiteTest,
    testing::Values(DigestCase{"", "D41D8CD98F00B204E9800998ECF8427E"},
                    DigestCase{"a", "0CC175B9C0F1B6A831C399E269772661"},
                    DigestCase{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                    DigestCase{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                    DigestCase{"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
                    DigestCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                               "D174AB98D277D9F5A5611C2C9F419D9F"},
                    DigestCase{
                        "1234567890123456789012345678901234567890123456789012345678901234567890"
                        "1234567890",
                        "57EDF4A22BE3C955AC49DA2E2107B67A"}));

Md5Digest OpenSslMd5(const std::vector<std::uint8_t>& bytes) {
  Md5Digest digest{};
  unsigned size = 0;
  // EVP_Digest writes the digest length through size, and that length is checked against
  // Md5Digest's size.
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr), 1);
  EXPECT_EQ(size, digest.size());
  return digest;
}

TEST(Md5Test, AgreesWithOpenSslAroundEveryPaddingBoundary) {
  // Where the length field moves into a block of its own, and the block edges.
  test::RandomInputs random;
  // MD5 appends 0x80 and an 8-byte length within 64-byte blocks. At 55 bytes these just fit (55 +
  // 1 + 8 = 64), while 56 forces an extra block; 119 and 120 repeat this one block later, and the
  // rest sit at block edges.
  for (const std::size_t size : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u}) {
    const std::vector<std::uint8_t> bytes = random.Bytes(size);
    EXPECT_EQ(Md5(bytes), OpenSslMd5(bytes)) << size;
  }
}

TEST(Md5Test, AgreesWithOpenSslOnRandomInputs) {
  test::RandomInputs random;
  for (int round = 0; round < 500; ++round) {
    // The first 400 rounds use inputs of up to 300 bytes; the last 100 go up to 70000 bytes to
    // cover long runs of blocks.
    const std::vector<std::uint8_t> bytes = random.Bytes(random.Size(0, round < 400 ? 300 : 70000));
    ASSERT_EQ(Md5(bytes), OpenSslMd5(bytes)) << bytes.size() << " bytes";
  }
}

struct HexCase {
  std::vector<std::uint8_t> bytes;
  const char* text;
};

class HexUpperTest : public testing::TestWithParam<HexCase> {};

TEST_P(HexUpperTest, WritesTwoUpperCaseDigitsPerByteHighNibbleFirst) {
  EXPECT_EQ(HexUpper(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HexUpperTest,
    testing::Values(HexCase{{}, ""}, HexCase{{0x00}, "00"}, HexCase{{0x0f, 0xf0}, "0FF0"},
                    HexCase{{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}, "0123456789ABCDEF"},
                    HexCase{{0xff, 0x10, 0x9a}, "FF109A"}));

}  // namespace
}  // namespace orvane
