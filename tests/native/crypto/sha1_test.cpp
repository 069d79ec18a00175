/*
 * Tests the Sha1 class and Sha1Of against the FIPS 180 example digests, and against OpenSSL's SHA1
 * on random data given whole or fed through Update in random pieces. Hex turns a digest into
 * lowercase hex, so results compare as strings with the published values. Bytes views a
 * std::string's characters as bytes without copying. The last test relies on Final leaving the
 * object ready for a new message.
 */
#include "crypto/sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Each byte becomes two lowercase digits, high nibble first, so 0xA9 gives "a9", matching the
// expected strings.
std::string Hex(const Sha1Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : digest) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// The span points into text, so the string must outlive it; the callers here pass temporaries that
// are used within the same full expression.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct VectorCase {
  std::string message;
  const char* digest;
};

class Sha1VectorTest : public testing::TestWithParam<VectorCase> {};

// FIPS 180 example messages.
TEST_P(Sha1VectorTest, MatchesThePublishedDigest) {
  EXPECT_EQ(Hex(Sha1Of(Bytes(GetParam().message))), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha1VectorTest,
    testing::Values(
        VectorCase{"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        VectorCase{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        VectorCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        VectorCase{
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
            "klmnopqrlmnopqrsmnopqrstnopqrstu",
            "a49b2446a02c645bf419f995b67091253a04a259"},
        VectorCase{std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"}));

std::string OpenSslSha1(const std::vector<std::uint8_t>& data) {
  Sha1Digest digest{};
  SHA1(data.data(), data.size(), digest.data());
  return Hex(digest);
}

// Random messages of every length around the block and padding edges, fed
// in random pieces: ours must agree with OpenSSL's every time.
TEST(Sha1DifferentialTest, AgreesWithOpenSslOnRandomInputInRandomPieces) {
  // A fixed seed gives every run the same data, so a failure repeats.
  std::mt19937 random(20261212);
  for (std::size_t length = 0; length < 300; ++length) {
    for (int round = 0; round < 4; ++round) {
      std::vector<std::uint8_t> data(length);
      for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
      Sha1 sha1;
      // Piece sizes run from 0 to 69, so some calls pass an empty span and others cross the
      // 64-byte block boundary; the loop ends once all length bytes are in.
      for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min<std::size_t>(length - done, random() % 70);
        sha1.Update(std::span(data.data() + done, piece));
        done += piece;
      }
      ASSERT_EQ(Hex(sha1.Final()), OpenSslSha1(data)) << "length " << length;
    }
  }
}

TEST(Sha1DifferentialTest, AgreesWithOpenSslOnLargeInput) {
  std::mt19937 random(7);
  // 2^20 + 13 bytes is 13 more than a multiple of the 64-byte block, so the last block is partial.
  std::vector<std::uint8_t> data((1u << 20) + 13);
  for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
  EXPECT_EQ(Hex(Sha1Of(data)), OpenSslSha1(data));
}

// Final must reset the state: the later "abc" has to hash as if nothing had come before it.
TEST(Sha1Test, FinalStartsOver) {
  Sha1 sha1;
  sha1.Update(Bytes("something else first"));
  sha1.Final();
  sha1.Update(Bytes("abc"));
  EXPECT_EQ(Hex(sha1.Final()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
}  // namespace orvane
