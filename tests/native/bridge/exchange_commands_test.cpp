// Encrypt and Decrypt as the page calls them, from the argument text it
// writes to the reply script it gets back, with the web service's side done
// by OpenSSL: large calls keep every byte of what goes in and comes out.
#include "bridge/exchange_commands.h"

#include <openssl/evp.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/utf_convert.h"
#include "crypto/request_signature.h"
#include "native/crypto/random_inputs.h"
#include "native/crypto/service_peer.h"

namespace orvane {
namespace {

using test::Bytes;

// Base64 as OpenSSL writes it, a reader independent of ours.
std::string OpenSslBase64(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  text.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                                       bytes.data(), static_cast<int>(bytes.size()))));
  return text;
}

std::string Md5Hex(const std::string& text) {
  unsigned char digest[16];
  unsigned length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", digest[i]);
    hex += two;
  }
  return hex;
}

std::string AsItIs(std::string utf8) { return utf8; }

// The page's call: JSON.stringify([0, JSON.stringify(members)]), with the
// long member first so the short ones after it cross the scan's long run.
std::string ArgumentText(const std::string& innerJson) {
  std::string text = "[0,\"";
  for (char c : innerJson) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"]";
}

// The text between two markers of a reply, and where the second begins.
std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t begin = text.find(before);
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find(after, begin + before.size());
  return end == std::string::npos ? std::string() : text.substr(begin + before.size(), end - begin - before.size());
}

struct SizeCase {
  const char* name;
  std::size_t bytes;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class ExchangeCommandsTest : public testing::TestWithParam<SizeCase> {
 protected:
  ExchangeCommandsTest() {
    dispatcher_.Add("Encrypt", [this](const PageCallArgs& args) { return EncryptCommand(args, key_, AsItIs); });
    dispatcher_.Add("Decrypt", [this](const PageCallArgs& args) { return DecryptCommand(args, key_, AsItIs); });
  }

  std::string Call(const char* method, const std::string& innerJson) {
    const PageCallOutcome outcome = dispatcher_.Dispatch("reader", method, ArgumentText(innerJson));
    return outcome.reply ? Utf16ToUtf8(*outcome.reply) : std::string("(no reply)");
  }

  test::RandomInputs random_;
  EVP_PKEY* pair_ = test::TestKeyPair(2048);
  RsaPublicKey key_ = test::PublicKeyOf(pair_);
  BridgeDispatcher dispatcher_;
};

// The service opens skey and q to the page's bytes, and the signature is
// the MD5 of signdata (its escapes resolved), skey, q and the salt.
TEST_P(ExchangeCommandsTest, EncryptRepliesWhatTheServiceOpens) {
  const Bytes plain = random_.Bytes(GetParam().bytes);
  const std::string signdata = "order \"7\" \\ paid";
  const std::string reply = Call("Encrypt", "{\"plaintext\":\"" + OpenSslBase64(plain) +
                                                "\",\"signdata\":\"order \\\"7\\\" \\\\ paid\",\"callbackName\":\"app.replies[2]\"}");
  const std::string q = Between(reply, "\"q\":\"", "\", \"skey\"");
  const std::string skey = Between(reply, "\"skey\":\"", "\", \"sign\"");
  const std::string sign = Between(reply, "\"sign\":\"", "\"}})");
  ASSERT_EQ(reply, "app.replies[2]({\"code\":0, \"data\":{\"q\":\"" + q + "\", \"skey\":\"" + skey +
                       "\", \"sign\":\"" + sign + "\"}})");
  const std::string bundle = test::TextOf(test::OpenSealed(pair_, skey));
  const Bytes key = Base64Decode(Between(bundle, "{\"key\":\"", "\", \"iv\""));
  const Bytes iv = Base64Decode(Between(bundle, "\"iv\":\"", "\"}"));
  const Bytes cipher = Base64DecodeStrict(q);
  EXPECT_EQ(OpenSslBase64(cipher), q);
  EXPECT_TRUE(test::OpenSslAesCbc(false, true, key, iv, cipher) == plain);
  EXPECT_EQ(sign, Md5Hex(signdata + skey + q + kSigningSalt));
}

// What the service sealed comes back as the Base64 OpenSSL writes of the
// same bytes, and nothing else.
TEST_P(ExchangeCommandsTest, DecryptRepliesExactlyTheServicesBytes) {
  const Bytes plain = random_.Bytes(GetParam().bytes);
  const Bytes key = random_.Bytes(16);
  const Bytes iv = random_.Bytes(16);
  const std::string q = OpenSslBase64(test::OpenSslAesCbc(true, true, key, iv, plain));
  const std::string skey = test::SealForProgram(pair_, test::BundleOf(key, iv));
  const std::string reply = Call("Decrypt", "{\"q\":\"" + q + "\",\"skey\":\"" + skey + "\",\"callbackName\":\"cb\"}");
  EXPECT_EQ(reply, "cb({\"code\":0, \"data\":{\"Decrypt\":\"" + OpenSslBase64(plain) + "\"}})");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExchangeCommandsTest,
                         testing::Values(SizeCase{"OneKiB", 1024}, SizeCase{"OverSixtyFourKiB", (64u << 10) + 17},
                                         SizeCase{"HalfAMiB", 512u << 10}, SizeCase{"FourMiBAndOne", (4u << 20) + 1}),
                         [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvane
