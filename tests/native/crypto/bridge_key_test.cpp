// The key compiled into the program is the public half of the build's bridge
// key file, and its private half (the site's) opens what the program seals.
#include "crypto/bridge_key.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "crypto/service_exchange.h"
#include "native/crypto/service_peer.h"

namespace orvane {
namespace {

test::PkeyPointer ReadKeyFile(const char* variable, bool isPrivate) {
  // Returns null both when the variable is unset and when the file cannot be opened or parsed, so
  // each test can decide whether to fail or skip.
  const char* path = std::getenv(variable);
  if (!path) return nullptr;
  // The unique_ptr with fclose closes the file on every return path, including after a failed PEM
  // read.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "r"), std::fclose);
  if (!file) return nullptr;
  return test::PkeyPointer(isPrivate ? PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr)
                                     : PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr));
}

TEST(BridgeKeyTest, IsTheBuildsPublicKeyFile) {
  const test::PkeyPointer file = ReadKeyFile("ORVANE_BRIDGE_PUBLIC_KEY", false);
  ASSERT_TRUE(file) << "ORVANE_BRIDGE_PUBLIC_KEY names no readable PEM public key";
  const RsaPublicKey expected = test::PublicKeyOf(file.get());
  const RsaPublicKey& key = BridgeKey();
  EXPECT_EQ(key.bits, 2048);
  EXPECT_EQ(key.modulus, expected.modulus);
  EXPECT_EQ(key.exponent, expected.exponent);
  // The exponent is left-padded, so its significant bytes are read from the end; these checks pin
  // its lowest and third-lowest bytes to 0x01.
  EXPECT_EQ(key.exponent[key.exponent.size() - 3], 0x01);
  EXPECT_EQ(key.exponent[key.exponent.size() - 1], 0x01);
}

TEST(BridgeKeyTest, TheSitesPrivateHalfOpensWhatTheProgramSeals) {
  const test::PkeyPointer pair = ReadKeyFile("ORVANE_BRIDGE_PRIVATE_KEY", true);
  // A missing private key skips the test instead of failing it, since only the public key is
  // needed to build.
  if (!pair) GTEST_SKIP() << "this build was given a public key without its private half";
  std::string skey;
  // Even with an empty payload, the opened bundle must begin with {"key":".
  EncryptForService(BridgeKey(), "", skey);
  const std::string bundle = test::TextOf(test::OpenSealed(pair.get(), skey));
  // rfind starting at position 0 returns 0 only when the string starts with the prefix, so this is
  // a prefix check.
  EXPECT_EQ(bundle.rfind("{\"key\":\"", 0), 0u) << bundle;
}

}  // namespace
}  // namespace orvane
