#include "crypto/aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "native/crypto/random_inputs.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

using test::Unhex;
using Block = std::array<std::uint8_t, kAesBlockBytes>;

Block BlockOf(const std::vector<std::uint8_t>& bytes) {
  Block block{};
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

AesContext KeyedContext(const std::vector<std::uint8_t>& key) {
  AesContext context;
  EXPECT_EQ(AesSetKey(context, key, static_cast<int>(key.size() * 8)), 0);
  return context;
}

struct BlockVector {
  const char* key;
  const char* plaintext;
  const char* ciphertext;
};

void PrintTo(const BlockVector& v, std::ostream* os) { *os << "key " << v.key; }

class AesAppendixCTest : public testing::TestWithParam<BlockVector> {};

// FIPS-197 appendix C: one block under each key size.
TEST_P(AesAppendixCTest, EncryptsAndDecryptsTheExampleBlock) {
  const BlockVector& v = GetParam();
  const AesContext context = KeyedContext(Unhex(v.key));
  const Block plaintext = BlockOf(Unhex(v.plaintext));
  const Block ciphertext = BlockOf(Unhex(v.ciphertext));

  Block out{};
  AesEncryptBlock(context, plaintext, out);
  EXPECT_EQ(out, ciphertext);
  AesDecryptBlock(context, ciphertext, out);
  EXPECT_EQ(out, plaintext);

  // In place, both ways.
  Block inPlace = plaintext;
  AesEncryptBlock(context, inPlace, inPlace);
  EXPECT_EQ(inPlace, ciphertext);
  AesDecryptBlock(context, inPlace, inPlace);
  EXPECT_EQ(inPlace, plaintext);
}

INSTANTIATE_TEST_SUITE_P(
    Fips197, AesAppendixCTest,
    testing::Values(
        BlockVector{"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
                    "69c4e0d86a7b0430d8cdb78070b4c55a"},
        BlockVector{"000102030405060708090a0b0c0d0e0f1011121314151617",
                    "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        BlockVector{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
                    "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"}));

TEST(AesSetKeyTest, SetsTheRoundCountForEachKeySize) {
  const std::vector<std::uint8_t> key(32, 0x5a);
  for (const auto& [bits, rounds] : {std::pair{128, 10u}, {192, 12u}, {256, 14u}}) {
    AesContext context;
    EXPECT_EQ(AesSetKey(context, key, bits), 0);
    EXPECT_EQ(context.rounds, rounds) << bits;
  }
}

class AesRefusedKeyTest : public testing::TestWithParam<int> {};

TEST_P(AesRefusedKeyTest, RefusesOtherSizesAndLeavesTheContextUnusable) {
  const int keyBits = GetParam();
  const std::vector<std::uint8_t> key(64, 0x11);
  // A context that held a good key before: the refusal must not leave it usable.
  AesContext context = KeyedContext(std::vector<std::uint8_t>(16, 0x22));

  EXPECT_EQ(AesSetKey(context, key, keyBits), keyBits - 256);
  EXPECT_EQ(context.rounds, 0u);

  const Block plaintext = BlockOf(Unhex("00112233445566778899aabbccddeeff"));
  Block out{};
  out.fill(0xee);
  AesEncryptBlock(context, plaintext, out);
  EXPECT_EQ(out, Block{});
  Block iv{};
  std::vector<std::uint8_t> data(16, 0x33);
  EXPECT_FALSE(AesCbcEncrypt(context, iv, data, data));
  EXPECT_FALSE(AesCbcDecrypt(context, iv, data, data));
  EXPECT_EQ(data, std::vector<std::uint8_t>(16, 0x33));
}

INSTANTIATE_TEST_SUITE_P(OtherKeySizes, AesRefusedKeyTest,
                         testing::Values(64, 160, 0, -128, 127, 224, 255, 257, 512));

TEST(AesSetKeyTest, RefusesAKeyShorterThanItsSize) {
  AesContext context;
  const std::vector<std::uint8_t> key(31, 0x44);
  EXPECT_NE(AesSetKey(context, key, 256), 0);
  EXPECT_EQ(context.rounds, 0u);
  EXPECT_NE(AesSetKey(context, std::span(key).first(15), 128), 0);
}

// NIST SP 800-38A F.2.1 and F.2.2: four blocks of CBC under AES-128.
const std::vector<std::uint8_t> kCbcKey = Unhex("2b7e151628aed2a6abf7158809cf4f3c");
const std::vector<std::uint8_t> kCbcIv = Unhex("000102030405060708090a0b0c0d0e0f");
const std::vector<std::uint8_t> kCbcPlaintext = Unhex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const std::vector<std::uint8_t> kCbcCiphertext = Unhex(
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

TEST(AesCbcTest, MatchesTheNistExampleAndLeavesTheLastCiphertextBlockInTheIv) {
  const AesContext context = KeyedContext(kCbcKey);
  const Block lastBlock = BlockOf({kCbcCiphertext.end() - 16, kCbcCiphertext.end()});

  Block iv = BlockOf(kCbcIv);
  std::vector<std::uint8_t> out(kCbcPlaintext.size());
  ASSERT_TRUE(AesCbcEncrypt(context, iv, kCbcPlaintext, out));
  EXPECT_EQ(out, kCbcCiphertext);
  EXPECT_EQ(iv, lastBlock);

  iv = BlockOf(kCbcIv);
  ASSERT_TRUE(AesCbcDecrypt(context, iv, kCbcCiphertext, out));
  EXPECT_EQ(out, kCbcPlaintext);
  EXPECT_EQ(iv, lastBlock);
}

TEST(AesCbcTest, WorksInPlace) {
  const AesContext context = KeyedContext(kCbcKey);
  std::vector<std::uint8_t> data = kCbcPlaintext;
  Block iv = BlockOf(kCbcIv);
  ASSERT_TRUE(AesCbcEncrypt(context, iv, data, data));
  EXPECT_EQ(data, kCbcCiphertext);
  iv = BlockOf(kCbcIv);
  ASSERT_TRUE(AesCbcDecrypt(context, iv, data, data));
  EXPECT_EQ(data, kCbcPlaintext);
}

TEST(AesCbcTest, SecondBlockIsTheCipherOfItsPlaintextXorTheFirstCiphertext) {
  const AesContext context = KeyedContext(kCbcKey);
  Block iv = BlockOf(kCbcIv);
  std::vector<std::uint8_t> out(32);
  ASSERT_TRUE(AesCbcEncrypt(context, iv, std::span(kCbcPlaintext).first(32), out));
  Block chained{};
  for (std::size_t i = 0; i < 16; ++i) chained[i] = kCbcPlaintext[16 + i] ^ out[i];
  Block expected{};
  AesEncryptBlock(context, chained, expected);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + 16));
}

TEST(AesCbcTest, EmptyInputLeavesOutputAndIvUntouched) {
  const AesContext context = KeyedContext(kCbcKey);
  for (const bool encrypt : {true, false}) {
    Block iv = BlockOf(kCbcIv);
    std::vector<std::uint8_t> out(16, 0xcc);
    const std::span<const std::uint8_t> empty;
    EXPECT_TRUE(encrypt ? AesCbcEncrypt(context, iv, empty, out)
                        : AesCbcDecrypt(context, iv, empty, out));
    EXPECT_EQ(iv, BlockOf(kCbcIv));
    EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xcc));
  }
}

TEST(AesCbcTest, DecryptionNeedsTheInitialIvNotTheUpdatedBuffer) {
  const AesContext context = KeyedContext(kCbcKey);
  Block iv = BlockOf(kCbcIv);
  std::vector<std::uint8_t> ciphertext(kCbcPlaintext.size());
  ASSERT_TRUE(AesCbcEncrypt(context, iv, kCbcPlaintext, ciphertext));

  std::vector<std::uint8_t> out(ciphertext.size());
  Block initial = BlockOf(kCbcIv);
  ASSERT_TRUE(AesCbcDecrypt(context, initial, ciphertext, out));
  EXPECT_EQ(out, kCbcPlaintext);

  // The buffer encryption left behind garbles the first block only.
  ASSERT_TRUE(AesCbcDecrypt(context, iv, ciphertext, out));
  EXPECT_FALSE(std::equal(out.begin(), out.begin() + 16, kCbcPlaintext.begin()));
  EXPECT_TRUE(std::equal(out.begin() + 16, out.end(), kCbcPlaintext.begin() + 16));
}

struct CbcSizes {
  std::size_t in;
  std::size_t out;
};

void PrintTo(const CbcSizes& c, std::ostream* os) { *os << c.in << " in, " << c.out << " out"; }

class AesCbcRefusalTest : public testing::TestWithParam<CbcSizes> {};

// Chaining reads and writes whole blocks only, and never past a buffer.
TEST_P(AesCbcRefusalTest, RefusesPartialBlocksAndShortOutputTouchingNothing) {
  const CbcSizes sizes = GetParam();
  const AesContext context = KeyedContext(kCbcKey);
  const std::vector<std::uint8_t> in(sizes.in, 0x61);
  for (const bool encrypt : {true, false}) {
    Block iv = BlockOf(kCbcIv);
    std::vector<std::uint8_t> out(sizes.out, 0xcc);
    EXPECT_FALSE(encrypt ? AesCbcEncrypt(context, iv, in, out)
                         : AesCbcDecrypt(context, iv, in, out));
    EXPECT_EQ(iv, BlockOf(kCbcIv));
    EXPECT_EQ(out, std::vector<std::uint8_t>(sizes.out, 0xcc));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AesCbcRefusalTest,
                         testing::Values(CbcSizes{1, 16}, CbcSizes{15, 16}, CbcSizes{17, 32},
                                         CbcSizes{33, 48}, CbcSizes{16, 15}, CbcSizes{48, 32},
                                         CbcSizes{32, 0}));

const EVP_CIPHER* OpenSslCbc(std::size_t keyBytes) {
  switch (keyBytes) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    default:
      return EVP_aes_256_cbc();
  }
}

std::vector<std::uint8_t> OpenSslCbcRun(bool encrypt, const std::vector<std::uint8_t>& key,
                                        const Block& iv, const std::vector<std::uint8_t>& in) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  std::vector<std::uint8_t> out(in.size() + 16);
  int written = 0;
  const bool ok =
      context != nullptr &&
      EVP_CipherInit_ex(context, OpenSslCbc(key.size()), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
      EVP_CipherUpdate(context, out.data(), &written, in.data(), static_cast<int>(in.size())) == 1;
  EVP_CIPHER_CTX_free(context);
  EXPECT_TRUE(ok);
  out.resize(static_cast<std::size_t>(written));
  return out;
}

TEST(AesCbcTest, AgreesWithOpenSslOnRandomKeysAndLengths) {
  test::RandomInputs random;
  for (int round = 0; round < 300; ++round) {
    const std::size_t keyBytes = 8 * random.Size(2, 4);
    const std::vector<std::uint8_t> key = random.Bytes(keyBytes);
    const Block initialIv = BlockOf(random.Bytes(16));
    const std::vector<std::uint8_t> data = random.Bytes(16 * random.Size(0, 80));
    SCOPED_TRACE(testing::Message() << "key bytes " << keyBytes << ", data bytes " << data.size());

    const AesContext context = KeyedContext(key);
    Block iv = initialIv;
    std::vector<std::uint8_t> ours(data.size());
    ASSERT_TRUE(AesCbcEncrypt(context, iv, data, ours));
    ASSERT_EQ(ours, OpenSslCbcRun(true, key, initialIv, data));
    if (!data.empty()) {
      EXPECT_TRUE(std::equal(iv.begin(), iv.end(), ours.end() - 16));
    }

    // Decrypt random data (not our own output), so a fault shared by both
    // directions cannot hide.
    iv = initialIv;
    ASSERT_TRUE(AesCbcDecrypt(context, iv, data, ours));
    ASSERT_EQ(ours, OpenSslCbcRun(false, key, initialIv, data));
    if (!data.empty()) {
      EXPECT_TRUE(std::equal(iv.begin(), iv.end(), data.end() - 16));
    }
  }
}

}  // namespace
}  // namespace orvane
