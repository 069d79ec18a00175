// The primitives as the 32-bit Windows build compiles them: its own word
// size and compiler, checked on values whose answers need no reference
// implementation.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crypto/aes.h"
#include "crypto/base64.h"
#include "crypto/big_number.h"
#include "crypto/hex.h"
#include "crypto/md5.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

using test::Unhex;

TEST(Win32PrimitivesTest, AesMd5AndBase64GiveTheirReferenceAnswers) {
  AesContext context;
  ASSERT_EQ(AesSetKey(context, Unhex("000102030405060708090a0b0c0d0e0f"), 128), 0);
  std::array<std::uint8_t, 16> block{};
  const std::vector<std::uint8_t> plaintext = Unhex("00112233445566778899aabbccddeeff");
  std::copy(plaintext.begin(), plaintext.end(), block.begin());
  AesEncryptBlock(context, block, block);
  EXPECT_EQ(HexUpper(block), "69C4E0D86A7B0430D8CDB78070B4C55A");
  AesDecryptBlock(context, block, block);
  EXPECT_EQ(HexUpper(block), "00112233445566778899AABBCCDDEEFF");

  EXPECT_EQ(HexUpper(Md5(std::string_view("message digest"))), "F96B697D7CB7938D525A2F31AAF161D0");
  EXPECT_EQ(Base64Encode(test::BytesOf("foobar")), "Zm9vYmFy");
  EXPECT_EQ(Base64Decode("Zm9v\r\nYg=="), test::BytesOf("foob"));
}

// A 2048-bit prime, made for this test: by Fermat a^(p-1) = 1 for every a,
// and by Euler a^((p-1)/2) is 1 or p - 1.
const std::vector<std::uint8_t> kPrime = Unhex(
    "ca49054ea3fe32e6dd24591e11ae5e6a479630249ff903c976ca2cbf34b28178"
    "b50e4616fa53ba5c64eea6c4a8317d624b628c2645d1a0c7b0a8c4cccf50145e"
    "ece684702268a8e5c369fa314b0812816e1ff6091fa770923fc4dfe98889eda3"
    "dac2224edba7bca60bd3f489ca6fc6d71a7a929d9299b8b226025f1a9b54714d"
    "b69afcbbcdccfea3189c98020ddf27cda0fff99a57e5675f77dd40c52b5487ac"
    "dff9fd27efb92d921b74321fb6efe3ea4365e7be85a6c35a846ca0f9e8afc1c3"
    "4c9802f6c5871915585216250f2d2244ff0facc03efb60ad1421dea86cf1c11d"
    "2929fa0f867a052e89996e0fe1ff3401be842c6178773277787be616974b6753");

// n - 1 for an odd n: only the last byte changes.
std::vector<std::uint8_t> MinusOne(std::vector<std::uint8_t> n) {
  if (!n.empty()) n[n.size() - 1] &= 0xfe;
  return n;
}

std::vector<std::uint8_t> Half(std::vector<std::uint8_t> n) {
  unsigned carry = 0;
  for (std::uint8_t& byte : n) {
    const unsigned next = byte & 1u;
    byte = static_cast<std::uint8_t>((byte >> 1) | (carry << 7));
    carry = next;
  }
  return n;
}

TEST(Win32PrimitivesTest, PowerModObeysFermatAndEulerOnAPrime) {
  const std::vector<std::uint8_t> pMinusOne = MinusOne(kPrime);
  const std::vector<std::uint8_t> half = Half(pMinusOne);
  std::vector<std::uint8_t> one(kPrime.size(), 0);
  one.back() = 1;
  const std::vector<std::vector<std::uint8_t>> bases = {{0x02},
                                                        {0x03},
                                                        {0x05},
                                                        {0x01, 0x00, 0x01},
                                                        Unhex("0123456789abcdef0123456789abcdef"),
                                                        MinusOne(pMinusOne)};
  for (const std::vector<std::uint8_t>& base : bases) {
    std::vector<std::uint8_t> out(kPrime.size());
    ASSERT_EQ(PowerMod(base, pMinusOne, kPrime, out), PowerModResult::kOk);
    EXPECT_EQ(out, one) << HexUpper(base);
    ASSERT_EQ(PowerMod(base, half, kPrime, out), PowerModResult::kOk);
    EXPECT_TRUE(out == one || out == pMinusOne) << HexUpper(base);
  }
}

}  // namespace
}  // namespace orvane
