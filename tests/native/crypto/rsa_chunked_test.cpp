/*
 * Checks the chunked RSA text format in both directions against an OpenSSL peer that holds the
 * private key. Sealing cuts the plaintext into chunks of at most the modulus byte count less
 * eleven, encrypts each with the public key, Base64-encodes it and joins the pieces with a
 * separator; OpenAsService undoes that with the private key. Opening runs the other way:
 * SealAsService signs 245-byte chunks with the private key, and RsaDecryptChunked must recover
 * them through the public key. On failure each call must return its code and leave its output
 * empty.
 */
#include "crypto/rsa_chunked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/base64.h"
#include "crypto/crypto_error.h"
#include "native/crypto/openssl_peer.h"
#include "native/crypto/random_inputs.h"
#include "support/text_pieces.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::string_view kSeparator = "|&|";

using test::Split;

// Puts the separator only between pieces and never after the last, so a test that wants a trailing
// separator appends it by hand.
std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i != 0) text += separator;
    text += pieces[i];
  }
  return text;
}

class RsaChunkedTest : public testing::Test {
 protected:
  // A 2048-bit pair, so every block is 256 bytes and every Base64 piece is 344 characters (86
  // groups of four).
  EVP_PKEY* pair_ = test::TestKeyPair(2048);
  RsaPublicKey key_ = test::PublicKeyOf(pair_);

  // What the service does with a sealed text: opens every piece.
  Bytes OpenAsService(const std::string& text, std::string_view separator = kSeparator) {
    Bytes plaintext;
    for (const std::string& piece : Split(text, separator)) {
      const Bytes block = Base64DecodeStrict(piece);
      // Every sealed piece must decode to exactly the 256 bytes of the modulus before the private
      // key opens it.
      EXPECT_EQ(block.size(), 256u);
      const Bytes data = test::PrivateDecrypt(pair_, block);
      plaintext.insert(plaintext.end(), data.begin(), data.end());
    }
    return plaintext;
  }

  // What the service sends: every chunk of up to 245 bytes signed, in Base64.
  std::vector<std::string> SealAsService(const Bytes& plaintext) {
    std::vector<std::string> pieces;
    // 245 is 256 less the eleven bytes of PKCS #1 padding, so 300 bytes go out as chunks of 245
    // and 55.
    for (std::size_t offset = 0; offset < plaintext.size(); offset += 245) {
      const std::size_t size = std::min<std::size_t>(245, plaintext.size() - offset);
      const Bytes chunk(plaintext.begin() + static_cast<long>(offset),
                        plaintext.begin() + static_cast<long>(offset + size));
      pieces.push_back(Base64Encode(test::PrivateSign(pair_, chunk)));
    }
    return pieces;
  }

  Bytes Opened(std::string_view text, std::string_view separator = kSeparator, int expected = 0) {
    // Starts non-empty so that on failure the emptiness check proves RsaDecryptChunked cleared the
    // output.
    SecureBytes plaintext = {0xee};
    EXPECT_EQ(RsaDecryptChunked(key_, text, separator, plaintext), expected);
    if (expected != kCryptoOk) {
      EXPECT_TRUE(plaintext.empty());
    }
    return Bytes(plaintext.begin(), plaintext.end());
  }
};

TEST_F(RsaChunkedTest, CutsIntoChunksOfModulusBytesLessEleven) {
  test::RandomInputs random;
  // The piece count is the size divided by 245, rounded up: 246 needs two, 491 three, and 1000
  // five, since four chunks carry only 980.
  for (const auto& [size, chunks] :
       {std::pair{1u, 1u}, {245u, 1u}, {246u, 2u}, {490u, 2u}, {491u, 3u}, {1000u, 5u}}) {
    const Bytes plaintext = random.Bytes(size);
    std::string text;
    ASSERT_EQ(RsaEncryptChunked(key_, plaintext, kSeparator, text), kCryptoOk);
    const std::vector<std::string> pieces = Split(text, kSeparator);
    EXPECT_EQ(pieces.size(), chunks) << size;
    for (const std::string& piece : pieces) EXPECT_EQ(piece.size(), 344u);
    EXPECT_EQ(OpenAsService(text), plaintext) << size;
  }
}

TEST_F(RsaChunkedTest, SealingTheSameTextTwiceGivesDifferentChunks) {
  // 300 bytes make two chunks; equal pieces across the two calls would mean the padding was not
  // random.
  const Bytes plaintext(300, 0x42);
  std::string first;
  std::string second;
  ASSERT_EQ(RsaEncryptChunked(key_, plaintext, kSeparator, first), kCryptoOk);
  ASSERT_EQ(RsaEncryptChunked(key_, plaintext, kSeparator, second), kCryptoOk);
  const std::vector<std::string> a = Split(first, kSeparator);
  const std::vector<std::string> b = Split(second, kSeparator);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(a[0], b[0]);
  EXPECT_NE(a[1], b[1]);
  // Within one text too: every chunk has a pool of its own.
  std::string same;
  // 490 equal bytes split into two identical 245-byte chunks, so only the padding can make the two
  // halves differ.
  ASSERT_EQ(RsaEncryptChunked(key_, Bytes(490, 0x42), kSeparator, same), kCryptoOk);
  const std::vector<std::string> halves = Split(same, kSeparator);
  EXPECT_NE(halves[0], halves[1]);
}

TEST_F(RsaChunkedTest, AnySeparatorIsUsedAsGiven) {
  const Bytes plaintext(300, 0x17);
  for (const std::string_view separator : {",", "\r\n", "<>"}) {
    std::string text;
    ASSERT_EQ(RsaEncryptChunked(key_, plaintext, separator, text), kCryptoOk);
    EXPECT_EQ(OpenAsService(text, separator), plaintext);
    EXPECT_EQ(Opened(Join(SealAsService(plaintext), separator), separator), plaintext);
  }
  // No separator: the chunks simply follow each other.
  std::string text;
  ASSERT_EQ(RsaEncryptChunked(key_, plaintext, "", text), kCryptoOk);
  // With an empty separator the two 344-character pieces abut, 688 characters in all.
  EXPECT_EQ(text.size(), 2 * 344u);
}

TEST_F(RsaChunkedTest, SmallestKeyCarriesOneByteAChunk) {
  // Twelve bytes of modulus leave room for one byte beside the padding.
  RsaPublicKey small;
  // 96 bits is twelve bytes: eleven go to padding, leaving one data byte per chunk, so three bytes
  // need three chunks.
  small.bits = 96;
  // The top twelve bytes of the 2048-bit modulus, whose first byte has its high bit set, go
  // right-aligned at the end of the array, making a full 96-bit number.
  std::copy(key_.modulus.begin(), key_.modulus.begin() + 12, small.modulus.end() - 12);
  // An even modulus is refused as unusable, so the low bit is forced on.
  small.modulus.back() |= 1;
  small.exponent = key_.exponent;
  std::string text;
  ASSERT_EQ(RsaEncryptChunked(small, Bytes{1, 2, 3}, kSeparator, text), kCryptoOk);
  const std::vector<std::string> pieces = Split(text, kSeparator);
  ASSERT_EQ(pieces.size(), 3u);
  for (const std::string& piece : pieces) EXPECT_EQ(Base64DecodeStrict(piece).size(), 12u);
}

TEST_F(RsaChunkedTest, RefusesEmptyPlaintext) {
  std::string text = "left over";
  // An empty plaintext is refused with the chunk error, and whatever the output held before is
  // cleared.
  EXPECT_EQ(RsaEncryptChunked(key_, Bytes{}, kSeparator, text), kCryptoChunkError);
  EXPECT_TRUE(text.empty());
}

TEST_F(RsaChunkedTest, OpensWhatTheServiceSealedInOrder) {
  test::RandomInputs random;
  for (const std::size_t size : {1u, 245u, 246u, 700u}) {
    const Bytes plaintext = random.Bytes(size);
    const std::vector<std::string> pieces = SealAsService(plaintext);
    EXPECT_EQ(Opened(Join(pieces, kSeparator)), plaintext) << size;
    // A separator at the very end is allowed.
    EXPECT_EQ(Opened(Join(pieces, kSeparator) + std::string(kSeparator)), plaintext) << size;
  }
  // A chunk that carries no data at all is still a chunk.
  const std::vector<std::string> empty = {Base64Encode(test::PrivateSign(pair_, Bytes{}))};
  // A signed chunk with no data bytes opens to zero bytes with success, unlike an empty piece
  // between two separators.
  EXPECT_TRUE(Opened(Join(empty, kSeparator)).empty());
}

TEST_F(RsaChunkedTest, ReadsPiecesWithLineBreaks) {
  const Bytes plaintext(100, 0x33);
  std::string piece = SealAsService(plaintext)[0];
  // Breaks the piece every 64 characters; the step is 66 because each inserted CRLF shifts later
  // characters by two, so breaks fall at 64, 130, 196, 262 and 328.
  for (std::size_t i = 64; i < piece.size(); i += 66) piece.insert(i, "\r\n");
  EXPECT_EQ(Opened(piece), plaintext);
}

TEST_F(RsaChunkedTest, WhatWeSealTheServiceCanReseal) {
  // The round trip of the encryption service: sealed here, opened by the
  // service, sent back signed.
  test::RandomInputs random;
  const Bytes bundle = random.Bytes(600);
  std::string sealed;
  ASSERT_EQ(RsaEncryptChunked(key_, bundle, kSeparator, sealed), kCryptoOk);
  // 600 bytes go out as three sealed chunks, come back re-cut by SealAsService as 245, 245 and
  // 110, and must open to the same bytes.
  EXPECT_EQ(Opened(Join(SealAsService(OpenAsService(sealed)), kSeparator)), bundle);
}

struct BadTextCase {
  const char* what;
  // "@" and "#" stand for good pieces, "$" for the second with one character
  // changed.
  std::string text;
  // The code RsaDecryptChunked must return for the text; Opened also checks that the output is
  // left empty.
  int result;
};

void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.what; }

class RsaChunkedBadTextTest : public RsaChunkedTest,
                              public testing::WithParamInterface<BadTextCase> {};

TEST_P(RsaChunkedBadTextTest, FailsAndKeepsNothing) {
  const std::vector<std::string> good = SealAsService(Bytes(300, 0x61));
  std::string text;
  for (const char c : GetParam().text) {
    if (c == '@') {
      text += good[0];
    } else if (c == '#') {
      text += good[1];
    } else if (c == '$') {
      std::string altered = good[1];
      // Swapping character 10 between Q and R always changes the good piece while keeping it made
      // of Base64 characters.
      altered[10] = altered[10] == 'Q' ? 'R' : 'Q';
      text += altered;
    } else {
      text += c;
    }
  }
  Opened(text, kSeparator, GetParam().result);
}

// 257 bytes is one more than the 256-byte modulus, which gives the length error rather than a data
// error.
const std::string kTooLong = Base64Encode(Bytes(257, 0x01));
// 256 zero bytes are the number zero, which the public exponent maps to zero again, so no padding
// header can be found.
const std::string kWrongKind = Base64Encode(Bytes(256, 0x00));

// One trailing separator is accepted elsewhere, but an empty text, an empty leading or middle
// piece, or two trailing separators each count as data errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, RsaChunkedBadTextTest,
    testing::Values(BadTextCase{"empty_text", "", kCryptoDataError},
                    BadTextCase{"only_separator", "|&|", kCryptoDataError},
                    BadTextCase{"leading_separator", "|&|@", kCryptoDataError},
                    BadTextCase{"empty_middle_piece", "@|&||&|#", kCryptoDataError},
                    BadTextCase{"two_trailing_separators", "@|&|#|&||&|", kCryptoDataError},
                    BadTextCase{"not_base64", "@|&|#*", kCryptoDataError},
                    BadTextCase{"piece_wider_than_the_modulus", "@|&|" + kTooLong,
                                kCryptoLengthError},
                    BadTextCase{"zero_block", "@|&|" + kWrongKind, kCryptoDataError},
                    BadTextCase{"good_then_altered", "@|&|$", kCryptoDataError}),
    [](const testing::TestParamInfo<BadTextCase>& p) { return p.param.what; });

TEST_F(RsaChunkedTest, EmptySeparatorLeavesTheTextOnePiece) {
  const std::vector<std::string> pieces = SealAsService(Bytes(100, 0x21));
  // With no separator the text is one piece; two abutting pieces fail as data because each
  // 344-character piece ends in == (256 is one more than a multiple of three) and that padding
  // then sits mid-text.
  EXPECT_EQ(Opened(pieces[0], ""), Bytes(100, 0x21));
  // Not split at all: the second piece's padding is inside the one piece.
  Opened(pieces[0] + pieces[0], "", kCryptoDataError);
}

TEST_F(RsaChunkedTest, UnusableKeyIsRefusedBothWays) {
  RsaPublicKey even = key_;
  // Clearing the low bit makes the modulus even, which both directions refuse with the key error
  // while clearing their outputs.
  even.modulus.back() &= 0xfe;
  std::string text = "x";
  EXPECT_EQ(RsaEncryptChunked(even, Bytes(10, 1), kSeparator, text), kCryptoKeyError);
  EXPECT_TRUE(text.empty());
  SecureBytes plaintext = {1};
  EXPECT_EQ(RsaDecryptChunked(even, SealAsService(Bytes(10, 1))[0], kSeparator, plaintext),
            kCryptoKeyError);
  EXPECT_TRUE(plaintext.empty());
}

}  // namespace
}  // namespace orvane
