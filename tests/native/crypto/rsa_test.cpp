/*
 * Checks the single-block RSA primitives against OpenSSL holding the private key, across several
 * key shapes. RsaPublicEncrypt seals under PKCS #1 type 2 padding with bytes from a RandomPool,
 * RsaPublicDecrypt recovers data the private side signed under type 1 padding, and RsaCheckKey
 * judges the public key; each failure returns a code and empties the output. Blocks are also laid
 * out by hand and passed through the raw private operation, so the public side's padding check can
 * be tried byte by byte.
 */
#include "crypto/rsa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "crypto/crypto_error.h"
#include "native/crypto/openssl_peer.h"
#include "native/crypto/random_inputs.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::TestKeyPair;

struct KeyShape {
  unsigned bits;
  unsigned long exponent;
};

// Names the key shape in failure messages and test names.
void PrintTo(const KeyShape& k, std::ostream* os) { *os << k.bits << " bits, e = " << k.exponent; }

// The bridge key's shape first; then sizes whose byte count does not fill
// the top word, and a small exponent.
const KeyShape kKeyShapes[] = {{2048, 65537}, {2047, 65537}, {1000, 65537}, {1024, 3}};

// One pool shared by every test in the file; it is seeded only while it still reports bytes
// needed, so later callers take it as it stands.
RandomPool& SeededPool() {
  static RandomPool pool;
  if (pool.bytesNeeded() > 0) {
    EXPECT_TRUE(pool.Seed());
  }
  return pool;
}

class RsaKeyShapeTest : public testing::TestWithParam<KeyShape> {
 protected:
  // Each call asks TestKeyPair again; the round trips below only hold if it hands back the same
  // pair for the same shape.
  EVP_PKEY* pair() const { return TestKeyPair(GetParam().bits, GetParam().exponent); }
  RsaPublicKey publicKey() const { return test::PublicKeyOf(pair()); }
};

TEST_P(RsaKeyShapeTest, WhatWeSealOpensWithTheServicesPrivateKey) {
  const RsaPublicKey key = publicKey();
  ASSERT_EQ(RsaCheckKey(key), kCryptoOk);
  const std::size_t k = RsaModulusBytes(key);
  test::RandomInputs random;
  for (int round = 0; round < 60; ++round) {
    // Round 0 takes the largest input that fits, k less kPkcs1Overhead, which is 245 bytes at 2048
    // bits; the other rounds take random sizes up to that.
    const Bytes input = random.Bytes(round == 0 ? k - kPkcs1Overhead : random.Size(0, k - 11));
    Bytes sealed;
    ASSERT_EQ(RsaPublicEncrypt(key, input, SeededPool(), sealed), kCryptoOk);
    // The sealed block is always k bytes, including for the 2047-bit key, whose 256 bytes leave
    // the first byte's top bit clear.
    ASSERT_EQ(sealed.size(), k);
    ASSERT_EQ(test::PrivateDecrypt(pair(), sealed), input) << input.size() << " bytes";
  }
}

TEST_P(RsaKeyShapeTest, WhatTheServiceSignsOpensWithThePublicKey) {
  const RsaPublicKey key = publicKey();
  const std::size_t k = RsaModulusBytes(key);
  test::RandomInputs random;
  for (int round = 0; round < 60; ++round) {
    const Bytes data = random.Bytes(round == 0 ? k - kPkcs1Overhead : random.Size(0, k - 11));
    const Bytes signedBlock = test::PrivateSign(pair(), data);
    // Signatures are k bytes as well; the public side must strip the type 1 padding and return the
    // data alone.
    ASSERT_EQ(signedBlock.size(), k);
    SecureBytes opened;
    ASSERT_EQ(RsaPublicDecrypt(key, signedBlock, opened), kCryptoOk);
    ASSERT_EQ(Bytes(opened.begin(), opened.end()), data) << data.size() << " bytes";
  }
}

TEST_P(RsaKeyShapeTest, SealedBlockIsType2WithNonZeroPadding) {
  const RsaPublicKey key = publicKey();
  const std::size_t k = RsaModulusBytes(key);
  test::RandomInputs random;
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, k / 2, k - kPkcs1Overhead}) {
    const Bytes input = random.Bytes(size);
    Bytes sealed;
    ASSERT_EQ(RsaPublicEncrypt(key, input, SeededPool(), sealed), kCryptoOk);
    // The raw private operation reverses the encryption without removing padding, exposing 00 02,
    // random non-zero bytes, 00, then the data.
    const Bytes block = test::PrivateRaw(pair(), sealed);
    ASSERT_EQ(block.size(), k);
    // Padding fills whatever the data and the three marker bytes leave: with k = 256, an empty
    // input gets 253 padding bytes and a 245-byte input gets eight.
    const std::size_t padding = k - size - 3;
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x02);
    EXPECT_TRUE(std::none_of(block.begin() + 2, block.begin() + 2 + static_cast<long>(padding),
                             [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(block[2 + padding], 0x00);
    EXPECT_TRUE(
        std::equal(input.begin(), input.end(), block.begin() + 3 + static_cast<long>(padding)));
  }
}

TEST_P(RsaKeyShapeTest, RefusesInputThatDoesNotFit) {
  const RsaPublicKey key = publicKey();
  const std::size_t k = RsaModulusBytes(key);
  Bytes out = {1, 2, 3};
  // One byte more than fits, 246 bytes at 2048 bits.
  EXPECT_EQ(RsaPublicEncrypt(key, Bytes(k - kPkcs1Overhead + 1, 0x41), SeededPool(), out),
            kCryptoLengthError);
  EXPECT_TRUE(out.empty());
  SecureBytes opened = {1, 2, 3};
  // k + 1 bytes cannot be a block under this modulus.
  EXPECT_EQ(RsaPublicDecrypt(key, Bytes(k + 1, 0x00), opened), kCryptoLengthError);
  EXPECT_TRUE(opened.empty());
  // Not below the modulus: the modulus itself, and all ones.
  const Bytes modulus(key.modulus.end() - static_cast<long>(k), key.modulus.end());
  // A block must be a number below the modulus; both the modulus itself and k bytes of 0xff are at
  // or above it.
  EXPECT_EQ(RsaPublicDecrypt(key, modulus, opened), kCryptoDataError);
  EXPECT_EQ(RsaPublicDecrypt(key, Bytes(k, 0xff), opened), kCryptoDataError);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RsaKeyShapeTest, testing::ValuesIn(kKeyShapes),
                         [](const testing::TestParamInfo<KeyShape>& p) {
                           return "bits" + std::to_string(p.param.bits) + "_e" +
                                  std::to_string(p.param.exponent);
                         });

TEST(RsaPublicEncryptTest, UnseededPoolIsRefused) {
  const RsaPublicKey key = test::PublicKeyOf(TestKeyPair(2048));
  // A fresh pool has not been seeded; encryption refuses to go on with it and clears the output.
  RandomPool unseeded;
  Bytes out = {1};
  EXPECT_EQ(RsaPublicEncrypt(key, Bytes(16, 0x41), unseeded, out), kCryptoNeedRandom);
  EXPECT_TRUE(out.empty());
}

// A recovered block laid out by hand: the private key's owner transforms it,
// the public operation must judge its form.
struct BlockCase {
  const char* what;
  std::uint8_t first;
  std::uint8_t type;
  std::size_t fillBytes;  // 0xff bytes after the type
  std::uint8_t fill;      // what the last of them is replaced by, when not 0xff
  bool separator;         // a 0x00 after the fill
  int result;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

class RsaRecoveredBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(RsaRecoveredBlockTest, JudgesTheBlockForm) {
  const BlockCase& c = GetParam();
  EVP_PKEY* pair = TestKeyPair(2048);
  const RsaPublicKey key = test::PublicKeyOf(pair);
  const std::size_t k = RsaModulusBytes(key);

  // Only the bytes set below can act as fill or separator; everything after the separator is the
  // data expected back.
  Bytes block(k, 0x5a);  // data bytes, never 0x00 or 0xff
  block[0] = c.first;
  block[1] = c.type;
  std::fill_n(block.begin() + 2, c.fillBytes, 0xff);
  // The fill runs from index 2 to 1 + fillBytes, and its last byte may be swapped for c.fill, as
  // in fe_in_fill.
  if (c.fillBytes > 0) block[1 + c.fillBytes] = c.fill;
  const std::size_t separator = 2 + c.fillBytes;
  // The separator goes right after the fill; with 254 fill bytes it would land at index 256, past
  // a 256-byte block, so none is written.
  if (c.separator && separator < k) block[separator] = 0x00;

  SecureBytes opened;
  // The raw private transform yields a number whose public transform is exactly this block, so
  // only the form check decides the result.
  EXPECT_EQ(RsaPublicDecrypt(key, test::PrivateRaw(pair, block), opened), c.result);
  if (c.result == kCryptoOk) {
    EXPECT_EQ(Bytes(opened.begin(), opened.end()),
              Bytes(block.begin() + static_cast<long>(separator) + 1, block.end()));
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

// With k = 256, eight 0xff put the separator at index 10, the fewest accepted; 253 put it at index
// 255 with no data after; 254 fill to the end and leave no separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, RsaRecoveredBlockTest,
    testing::Values(BlockCase{"eight_ff", 0x00, 0x01, 8, 0xff, true, kCryptoOk},
                    BlockCase{"many_ff", 0x00, 0x01, 200, 0xff, true, kCryptoOk},
                    // The separator at index 9: only seven 0xff.
                    BlockCase{"seven_ff", 0x00, 0x01, 7, 0xff, true, kCryptoDataError},
                    BlockCase{"no_ff", 0x00, 0x01, 0, 0xff, true, kCryptoDataError},
                    BlockCase{"first_byte_not_zero", 0x01, 0x01, 8, 0xff, true, kCryptoDataError},
                    BlockCase{"type_2", 0x00, 0x02, 8, 0xff, true, kCryptoDataError},
                    BlockCase{"type_0", 0x00, 0x00, 8, 0xff, true, kCryptoDataError},
                    BlockCase{"fe_in_fill", 0x00, 0x01, 9, 0xfe, true, kCryptoDataError},
                    BlockCase{"data_byte_instead_of_separator", 0x00, 0x01, 8, 0xff, false,
                              kCryptoDataError},
                    // 0xff up to the very end with no separator at all.
                    BlockCase{"fill_to_the_end", 0x00, 0x01, 254, 0xff, false, kCryptoDataError},
                    // The separator as the last byte: no data, and that is fine.
                    BlockCase{"separator_last", 0x00, 0x01, 253, 0xff, true, kCryptoOk}),
    [](const testing::TestParamInfo<BlockCase>& p) { return p.param.what; });

TEST(RsaPublicDecryptTest, ShortInputIsTheNumberWithoutItsLeadingZeros) {
  EVP_PKEY* pair = TestKeyPair(1024, 3);
  const RsaPublicKey key = test::PublicKeyOf(pair);
  test::RandomInputs random;
  for (int attempt = 0; attempt < 5000; ++attempt) {
    const Bytes data = random.Bytes(20);
    const Bytes signedBlock = test::PrivateSign(pair, data);
    // Only signatures whose first byte is zero are used, so that byte can be dropped and the
    // shorter input tried.
    if (signedBlock.empty() || signedBlock[0] != 0) continue;
    SecureBytes opened;
    ASSERT_EQ(RsaPublicDecrypt(key, Bytes(signedBlock.begin() + 1, signedBlock.end()), opened),
              kCryptoOk);
    EXPECT_EQ(Bytes(opened.begin(), opened.end()), data);
    SecureBytes nothing;
    // An empty input, the extreme of a short one, is refused as a data error.
    EXPECT_EQ(RsaPublicDecrypt(key, Bytes{}, nothing), kCryptoDataError);
    return;
  }
  // Reached only when none of the 5000 signatures began with a zero byte.
  FAIL() << "no signature began with a zero byte";
}

// Starts from a good 2048-bit key and applies one change, so each case carries exactly one fault.
RsaPublicKey Altered(void (*change)(RsaPublicKey&)) {
  RsaPublicKey key = test::PublicKeyOf(TestKeyPair(2048));
  change(key);
  return key;
}

class RsaUnusableKeyTest : public testing::TestWithParam<void (*)(RsaPublicKey&)> {};

TEST_P(RsaUnusableKeyTest, EveryOperationRefusesTheKey) {
  const RsaPublicKey key = Altered(GetParam());
  EXPECT_EQ(RsaCheckKey(key), kCryptoKeyError);
  Bytes sealed = {1};
  EXPECT_EQ(RsaPublicEncrypt(key, Bytes(16, 0x41), SeededPool(), sealed), kCryptoKeyError);
  EXPECT_TRUE(sealed.empty());
  SecureBytes opened = {1};
  EXPECT_EQ(RsaPublicDecrypt(key, Bytes(16, 0x41), opened), kCryptoKeyError);
  EXPECT_TRUE(opened.empty());
}

// The cases: no bits, 80 bits (ten bytes, fewer than the eleven padding bytes), more than 2048
// bits, bits that say 255 bytes where the modulus has 256, a zero top byte, an even modulus, an
// eleven-byte modulus, and a zero exponent.
INSTANTIATE_TEST_SUITE_P(Keys, RsaUnusableKeyTest,
                         testing::Values([](RsaPublicKey& key) { key.bits = 0; },
                                         [](RsaPublicKey& key) { key.bits = 80; },
                                         [](RsaPublicKey& key) { key.bits = 2049; },
                                         // Bits say one byte fewer than the modulus has.
                                         [](RsaPublicKey& key) { key.bits = 2040; },
                                         // The modulus is a byte shorter than bits say.
                                         [](RsaPublicKey& key) { key.modulus[0] = 0; },
                                         [](RsaPublicKey& key) { key.modulus.back() &= 0xfe; },
                                         // Eleven bytes: the padding alone fills them.
                                         [](RsaPublicKey& key) {
                                           // 88 bits is eleven bytes; the top bit of the highest
                                           // kept byte is set so the modulus length matches the
                                           // bits exactly.
                                           key.bits = 88;
                                           std::fill(key.modulus.begin(), key.modulus.end() - 11,
                                                     0);
                                           key.modulus[key.modulus.size() - 11] |= 0x80;
                                         },
                                         [](RsaPublicKey& key) { key.exponent.fill(0); }));

}  // namespace
}  // namespace orvane
