// The request signature, against digests made by md5sum of the same bytes,
// and against OpenSSL's MD5 on random texts.
#include "crypto/request_signature.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "crypto/hex.h"
#include "native/crypto/random_inputs.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

struct SignCase {
  const char* name;
  std::string signdata;
  std::string skey;
  std::string q;
  const char* expected;  // md5sum of signdata + skey + q + the salt, upper-cased
};

TEST(RequestSignatureTest, DigestOfTheJoinedTextAndTheSalt) {
  const SignCase cases[] = {
      {"all empty: the salt alone", "", "", "", "EBC9587367C1C6969BC4F343D7C7A07F"},
      {"ASCII", "abc", "SKEY", "QQ", "F6EDD402EBB4073408BBA1FBF9C8C8F1"},
      // "中文" in code page 936, as the program narrows it on the suite's users' machines.
      {"ANSI bytes", "\xd6\xd0\xce\xc4", "SKEY", "QQ", "64118134E9DFA04848840E568052813C"},
  };
  for (const SignCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SignEncryptReply(c.signdata, c.skey, c.q), c.expected);
  }
}

TEST(RequestSignatureTest, AgreesWithOpenSslOnRandomTexts) {
  test::RandomInputs random;
  for (int round = 0; round < 50; ++round) {
    const std::string signdata = test::TextOf(random.Bytes(random.Size(0, 300)));
    const std::string skey = test::TextOf(random.Bytes(random.Size(0, 400)));
    const std::string q = test::TextOf(random.Bytes(random.Size(0, 2000)));
    const std::string joined = signdata + skey + q + kSigningSalt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(joined.data(), joined.size(), digest, &length, EVP_md5(), nullptr), 1);
    EXPECT_EQ(SignEncryptReply(signdata, skey, q),
              HexUpper(std::span<const std::uint8_t>(digest, length)));
  }
}

}  // namespace
}  // namespace orvane
