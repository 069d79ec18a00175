// The exchange with the web service, checked from the service's side with
// OpenSSL holding the private key: what Encrypt seals must open there and
// decrypt to the page's bytes, and what the service seals must come back
// through Decrypt.
#include "crypto/service_exchange.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "crypto/base64.h"
#include "native/crypto/random_inputs.h"
#include "native/crypto/service_peer.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

using test::Bytes;

// What Open found in skey; key and iv are filled only when the opened bundle matched the expected
// text exactly.
struct OpenedBundle {
  bool exactForm = false;
  Bytes key;
  Bytes iv;
};

class ServiceExchangeTest : public testing::Test {
 protected:
  EVP_PKEY* pair_ = test::TestKeyPair(2048);
  RsaPublicKey key_ = test::PublicKeyOf(pair_);

  // The service opening skey: the bundle's text must be exactly the form
  // the service has always received.
  OpenedBundle Open(const std::string& skey) {
    // The whole bundle must match, with one space after the comma; 22 Base64 characters plus ==
    // carry 16 bytes, so key and IV are each 16 bytes.
    static const std::regex form(R"re(\{"key":"([A-Za-z0-9+/]{22}==)", "iv":"([A-Za-z0-9+/]{22}==)"\})re");
    // The service's side: opens the chunked skey with the private key.
    const std::string bundle = test::TextOf(test::OpenSealed(pair_, skey));
    std::smatch match;
    OpenedBundle opened;
    if (!std::regex_match(bundle, match, form)) return opened;
    opened.exactForm = true;
    opened.key = Base64Decode(match[1].str());
    opened.iv = Base64Decode(match[2].str());
    return opened;
  }

  // Plays the service's reply: the key and IV bundle sealed back to the program, and the
  // ciphertext passed as Base64.
  std::string Decrypt(const Bytes& key, const Bytes& iv, const Bytes& ciphertext) {
    return DecryptFromService(key_, test::SealForProgram(pair_, test::BundleOf(key, iv)),
                              Base64Encode(ciphertext));
  }
};

struct EncryptCase {
  const char* name;
  std::size_t plaintextBytes;
  std::size_t cipherBytes;  // what q decodes to
};

class EncryptSizesTest : public ServiceExchangeTest,
                         public testing::WithParamInterface<EncryptCase> {};

TEST_P(EncryptSizesTest, SealsAKeyTheServiceOpensAndEncryptsThePlaintextUnderIt) {
  test::RandomInputs random;
  const Bytes plaintext = random.Bytes(GetParam().plaintextBytes);
  std::string skey;
  // The plaintext argument is Base64 text; its decoded bytes are what gets encrypted.
  const std::string q = EncryptForService(key_, Base64Encode(plaintext), skey);

  // One sealed block under a 2048-bit key, whatever the plaintext.
  EXPECT_EQ(skey.size(), 344u);
  const OpenedBundle opened = Open(skey);
  ASSERT_TRUE(opened.exactForm) << test::TextOf(test::OpenSealed(pair_, skey));

  // q is the Base64 of the raw ciphertext, with no IV or header.
  const Bytes cipher = Base64DecodeStrict(q);
  EXPECT_EQ(cipher.size(), GetParam().cipherBytes);
  if (GetParam().plaintextBytes == 0) {
    EXPECT_EQ(q, "");
  } else {
    // The service decrypts with OpenSSL, padding checked, under the key and IV it found in the
    // bundle.
    EXPECT_EQ(test::OpenSslAesCbc(false, true, opened.key, opened.iv, cipher), plaintext);
  }
}

// Padding on 16-byte blocks always adds one to sixteen bytes: 15 becomes 16, 16 and 17 become 32,
// and 100000, exactly 6250 blocks, gains a whole block to reach 100016; an empty plaintext gives
// an empty q.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EncryptSizesTest,
    testing::Values(EncryptCase{"Empty", 0, 0}, EncryptCase{"OneByte", 1, 16},
                    EncryptCase{"FifteenBytes", 15, 16}, EncryptCase{"SixteenBytes", 16, 32},
                    EncryptCase{"SeventeenBytes", 17, 32},
                    EncryptCase{"HundredThousandBytes", 100000, 100016}),
    [](const testing::TestParamInfo<EncryptCase>& each) { return std::string(each.param.name); });

TEST_F(ServiceExchangeTest, PlaintextThatIsNotBase64IsEncryptedAsNothing) {
  // Each text fails as Base64: a stray character, a five-character group, or bytes outside ASCII.
  for (const char* text : {"not Base64!", "QUJD=", "\xd6\xd0"}) {
    SCOPED_TRACE(text);
    std::string skey;
    const std::string q = EncryptForService(key_, text, skey);
    const OpenedBundle opened = Open(skey);
    ASSERT_TRUE(opened.exactForm);
    const Bytes cipher = Base64DecodeStrict(q);
    ASSERT_EQ(cipher.size(), 16u);
    // One block of padding alone, which OpenSSL's check accepts as empty data.
    EXPECT_EQ(test::OpenSslAesCbc(false, false, opened.key, opened.iv, cipher), Bytes(16, 16));
  }
}

TEST_F(ServiceExchangeTest, EveryCallMakesItsOwnKeyAndIv) {
  // The key and IV come from the system's random source: calls in the same
  // millisecond must not share them.
  std::set<Bytes> keys;
  std::set<Bytes> ivs;
  constexpr int kCalls = 200;
  for (int i = 0; i < kCalls; ++i) {
    std::string skey;
    // The plaintext is the same on every call, so only fresh randomness can make all 200 keys and
    // IVs distinct.
    EncryptForService(key_, "QUJD", skey);
    const OpenedBundle opened = Open(skey);
    ASSERT_TRUE(opened.exactForm);
    EXPECT_NE(opened.key, opened.iv);
    keys.insert(opened.key);
    ivs.insert(opened.iv);
  }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kCalls));
  EXPECT_EQ(ivs.size(), static_cast<std::size_t>(kCalls));
}

TEST_F(ServiceExchangeTest, NothingWhenTheKeyCannotSeal) {
  RsaPublicKey even = key_;
  even.modulus.back() &= 0xfe;
  std::string skey = "left over";
  // An even modulus cannot seal the bundle, so both outputs come back empty, clearing what skey
  // held.
  EXPECT_EQ(EncryptForService(even, "QUJD", skey), "");
  EXPECT_EQ(skey, "");
}

TEST_F(ServiceExchangeTest, WhatTheServiceResealsComesBackAsThePlaintext) {
  test::RandomInputs random;
  for (const std::size_t size : {1u, 15u, 16u, 31u, 4096u}) {
    const std::string plaintext = Base64Encode(random.Bytes(size));
    std::string skey;
    const std::string q = EncryptForService(key_, plaintext, skey);
    // The service opens skey and seals the very same bundle text back, as it does in the exchange.
    const std::string resealed = test::SealForProgram(pair_, test::TextOf(test::OpenSealed(pair_, skey)));
    EXPECT_EQ(DecryptFromService(key_, resealed, q), plaintext) << size;
  }
}

TEST_F(ServiceExchangeTest, DecryptsWhatTheServiceEncryptedWithPadding) {
  test::RandomInputs random;
  const Bytes key = random.Bytes(16);
  const Bytes iv = random.Bytes(16);
  // Sizes include 0 and exact multiples of 16, where the padding is a whole extra block.
  for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 100000u}) {
    const Bytes data = random.Bytes(size);
    EXPECT_EQ(Decrypt(key, iv, test::OpenSslAesCbc(true, true, key, iv, data)), Base64Encode(data))
        << size;
  }
}

// Decrypt drops as many bytes as the last one says, and keeps everything when
// that is more than there is; OpenSSL without padding shows the bytes.
TEST_F(ServiceExchangeTest, AgreesWithOpenSslOnRandomData) {
  test::RandomInputs random;
  for (int round = 0; round < 64; ++round) {
    const Bytes key = random.Bytes(16);
    const Bytes iv = random.Bytes(16);
    const Bytes cipher = random.Bytes(16 * random.Size(1, 40));
    Bytes plain = test::OpenSslAesCbc(false, false, key, iv, cipher);
    ASSERT_EQ(plain.size(), cipher.size());
    // The reference rule: drop as many bytes as the last byte says unless that exceeds the length;
    // 32 bytes ending in 5 keep 27, 16 bytes ending in 200 keep all 16.
    if (plain.back() <= plain.size()) plain.resize(plain.size() - plain.back());
    EXPECT_EQ(Decrypt(key, iv, cipher), Base64Encode(plain)) << round;
  }
}

TEST_F(ServiceExchangeTest, TheLastByteDecidesThePaddingAlone) {
  const Bytes key(16, 0x11);
  const Bytes iv(16, 0x22);
  struct Case {
    const char* name;
    Bytes plain;
    std::size_t kept;
  };
  const Case cases[] = {
      {"larger than the data keeps it all", Bytes(16, 0xff), 16},
      {"seventeen in one block keeps it all", Bytes(16, 17), 16},
      {"sixteen drops the block", Bytes(16, 16), 0},
      {"zero drops nothing", Bytes(16, 0), 16},
      {"other padding bytes are not checked", [] { Bytes b(32, 0xaa); b.back() = 3; return b; }(), 29},
      {"thirty-two drops two blocks", Bytes(32, 32), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Encrypting without padding means Decrypt sees each chosen plaintext, its last byte included,
    // exactly as written.
    const Bytes cipher = test::OpenSslAesCbc(true, false, key, iv, c.plain);
    EXPECT_EQ(Decrypt(key, iv, cipher),
              Base64Encode(std::span(c.plain).first(c.kept)));
  }
}

TEST_F(ServiceExchangeTest, MalformedInputGivesNothing) {
  const Bytes key(16, 0x33);
  const Bytes iv(16, 0x44);
  const std::string q = Base64Encode(test::OpenSslAesCbc(true, true, key, iv, test::BytesOf("hello")));
  const std::string keyText = Base64Encode(key);
  const std::string ivText = Base64Encode(iv);
  // Seals any bundle text the way the service's reply would be sealed.
  auto sealed = [&](const std::string& bundle) { return test::SealForProgram(pair_, bundle); };
  // The well-formed exchange opens, so each refusal below is for its one fault.
  ASSERT_EQ(DecryptFromService(key_, sealed(test::BundleOf(key, iv)), q), Base64Encode(test::BytesOf("hello")));

  struct Case {
    const char* name;
    std::string skey;
    std::string q;
  };
  // Each case changes one thing from the exchange just proven: the bundle's shape, a member's
  // presence, type or size, the ciphertext's length or encoding, or the skey's origin or length.
  const Case cases[] = {
      {"bundle is a JSON array", sealed("[\"" + keyText + "\", \"" + ivText + "\"]"), q},
      {"bundle is not JSON", sealed("key=" + keyText + "&iv=" + ivText), q},
      {"bundle is a JSON text", sealed("\"" + keyText + "\""), q},
      {"key member missing", sealed("{\"iv\":\"" + ivText + "\"}"), q},
      {"key is not a string", sealed("{\"key\":16, \"iv\":\"" + ivText + "\"}"), q},
      {"key of 15 bytes", sealed(test::BundleOf(Bytes(15, 0x33), iv)), q},
      {"key of 32 bytes", sealed(test::BundleOf(Bytes(32, 0x33), iv)), q},
      {"iv of 17 bytes", sealed(test::BundleOf(key, Bytes(17, 0x44))), q},
      {"iv not Base64", sealed("{\"key\":\"" + keyText + "\", \"iv\":\"!!\"}"), q},
      {"ciphertext not whole blocks", sealed(test::BundleOf(key, iv)), Base64Encode(Bytes(17, 1))},
      {"ciphertext empty", sealed(test::BundleOf(key, iv)), ""},
      {"ciphertext not Base64", sealed(test::BundleOf(key, iv)), "%%%%"},
      {"skey empty", "", q},
      {"skey not sealed by the service", Base64Encode(Bytes(256, 7)), q},
      {"skey sealed by another key", test::SealForProgram(test::GenerateRsaKey(2048, 65537).get(),
                                                          test::BundleOf(key, iv)), q},
      // Base64 may carry blanks, so this opens but for its length: sealed
      // text is bounded before any public-key work.
      {"skey longer than a sealed bundle can be",
       sealed(test::BundleOf(key, iv)) + std::string(kMaxSealedKeyChars, ' '), q},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every refusal comes back as the empty string; no error code reaches the caller.
    EXPECT_EQ(DecryptFromService(key_, c.skey, c.q), "");
  }
}

std::string Escaped(char c) {
  static const char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15];
}

TEST_F(ServiceExchangeTest, BundlesTheServiceWritesOtherwiseStillOpen) {
  const Bytes key(16, 0x55);
  const Bytes iv(16, 0x66);
  const Bytes data = test::BytesOf("from the service");
  const std::string q = Base64Encode(test::OpenSslAesCbc(true, true, key, iv, data));
  const std::string keyText = Base64Encode(key);
  const std::string ivText = Base64Encode(iv);
  // Each bundle differs from the exact form yet holds the right key and IV: members reordered
  // without the space, a duplicate key where the later value must win, an extra nested member, an
  // escaped character, and trailing blanks.
  const std::string bundles[] = {
      "{\"iv\":\"" + ivText + "\",\"key\":\"" + keyText + "\"}",
      "{\"key\":\"AAAA\", \"iv\":\"" + ivText + "\", \"key\":\"" + keyText + "\"}",
      "{\"key\":\"" + keyText + "\", \"iv\":\"" + ivText + "\", \"ts\":[1,{\"a\":null}]}",
      // The key's first character written as a JSON escape.
      "{\"key\":\"" + Escaped(keyText[0]) + keyText.substr(1) + "\", \"iv\":\"" + ivText + "\"}",
      // Long enough to take two chunks of the key.
      "{\"key\":\"" + keyText + "\", \"iv\":\"" + ivText + "\"" + std::string(300, ' ') + "}",
  };
  // The padded bundle is 8 + 24 + 9 + 24 + 1 + 300 + 1 = 367 characters, more than one 245-byte
  // chunk can carry.
  for (const std::string& bundle : bundles) {
    SCOPED_TRACE(bundle);
    EXPECT_EQ(DecryptFromService(key_, test::SealForProgram(pair_, bundle), q), Base64Encode(data));
  }
}

}  // namespace
}  // namespace orvane
