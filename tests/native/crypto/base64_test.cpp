#include "crypto/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "native/crypto/random_inputs.h"
#include "native/crypto/test_bytes.h"

namespace orvane {
namespace {

using test::BytesOf;

struct Rfc4648Case {
  const char* bytes;
  const char* text;
};

void PrintTo(const Rfc4648Case& c, std::ostream* os) { *os << '"' << c.bytes << '"'; }

class Base64Rfc4648Test : public testing::TestWithParam<Rfc4648Case> {};

// RFC 4648 section 10.
TEST_P(Base64Rfc4648Test, EncodesAndBothDecodersReadItBack) {
  const Rfc4648Case& c = GetParam();
  EXPECT_EQ(Base64Encode(BytesOf(c.bytes)), c.text);
  EXPECT_EQ(Base64Decode(c.text), BytesOf(c.bytes));
  EXPECT_EQ(Base64DecodeStrict(c.text), BytesOf(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Rfc4648Test,
                         testing::Values(Rfc4648Case{"", ""}, Rfc4648Case{"f", "Zg=="},
                                         Rfc4648Case{"fo", "Zm8="}, Rfc4648Case{"foo", "Zm9v"},
                                         Rfc4648Case{"foob", "Zm9vYg=="},
                                         Rfc4648Case{"fooba", "Zm9vYmE="},
                                         Rfc4648Case{"foobar", "Zm9vYmFy"}));

TEST(Base64EncodeTest, WritesOneLineWhateverTheLength) {
  test::RandomInputs random;
  for (const std::size_t size : {100u, 1000u, 100000u}) {
    const std::string text = Base64Encode(random.Bytes(size));
    EXPECT_EQ(text.size(), 4 * ((size + 2) / 3));
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>(100, 0x41)).size(), 136u);
}

TEST(Base64Test, UsesTheStandardAlphabetInOrder) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::vector<std::uint8_t> bytes = Base64DecodeStrict(alphabet);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(Base64Encode(bytes), alphabet);
  EXPECT_EQ(Base64Decode(alphabet), bytes);
  EXPECT_EQ(Base64Encode(std::vector<std::uint8_t>{0xfb, 0xff}), "+/8=");
}

struct DecodeCase {
  std::string text;
  std::string bytes;  // empty: refused (or nothing to decode)
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class Base64StrictTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64StrictTest, DecodesWholeGroupsOnly) {
  EXPECT_EQ(test::TextOf(Base64DecodeStrict(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64StrictTest,
                         testing::Values(
                             // Length must be a non-zero multiple of 4.
                             DecodeCase{"", ""}, DecodeCase{"Zm9", ""}, DecodeCase{"Zm9vYmE", ""},
                             DecodeCase{"Zm9vYmFy=", ""}, DecodeCase{"Zm9vYg", ""},
                             // One group: three bytes, "==" one, "=" two.
                             DecodeCase{"Zm9v", "foo"}, DecodeCase{"Zg==", "f"},
                             DecodeCase{"Zm8=", "fo"},
                             // Every group stands alone, padded or not.
                             DecodeCase{"Zg==Zm8=Zm9v", "ffofoo"},
                             // Padding anywhere else, characters outside the alphabet, white space.
                             DecodeCase{"Z===", ""}, DecodeCase{"====", ""}, DecodeCase{"=Zg=", ""},
                             DecodeCase{"Zm=v", ""}, DecodeCase{"Zm9*", ""},
                             DecodeCase{"Zm9v\r\nYg==", ""}, DecodeCase{"Zg= ", ""},
                             DecodeCase{"Zm9v-_8=", ""}, DecodeCase{std::string("Zm9\0", 4), ""},
                             DecodeCase{"Zm9\xff", ""}, DecodeCase{"Zm9v\x80g==", ""}));

class Base64LenientTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64LenientTest, SkipsWhiteSpaceAndRefusesWhatIsNotBase64) {
  EXPECT_EQ(test::TextOf(Base64Decode(GetParam().text)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64LenientTest,
    testing::Values(DecodeCase{"", ""}, DecodeCase{"Zm9vYmFy", "foobar"},
                    // Line breaks of any producer, and other white space.
                    DecodeCase{"Zm9v\r\nYmFy\r\n", "foobar"}, DecodeCase{" Zm 9v\tYg== ", "foob"},
                    DecodeCase{"Zm9vYg=\r\n=", "foob"},
                    // Missing padding.
                    DecodeCase{"Zm9vYg", "foob"}, DecodeCase{"Zm9vYmE", "fooba"},
                    // Padding that does not complete the last group, or comes before the end.
                    DecodeCase{"Zm9vYg=", ""}, DecodeCase{"Zm9vYmE==", ""}, DecodeCase{"Zm9v=", ""},
                    DecodeCase{"====", ""}, DecodeCase{"Zg==Zg==", ""}, DecodeCase{"Zm8=Zm9v", ""},
                    // A last group of one character, characters outside the alphabet.
                    DecodeCase{"Z", ""}, DecodeCase{"Zm9vY", ""}, DecodeCase{"Zm9v*", ""},
                    DecodeCase{"Zm9v-_8=", ""}, DecodeCase{std::string("Zm9v\0", 5), ""},
                    DecodeCase{"Zm9v\xc3\xa9", ""}, DecodeCase{"\r\n", ""}));

std::string OpenSslEncodeBlock(const std::vector<std::uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                   static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// EVP_DecodeBlock counts the padding as zero bytes; they are dropped here.
std::vector<std::uint8_t> OpenSslDecodeBlock(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  const int size =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (size < 0) return {};
  std::size_t kept = static_cast<std::size_t>(size);
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --kept;
  bytes.resize(kept);
  return bytes;
}

// EVP_EncodeUpdate's form: lines of 64 characters, each ended by "\n".
std::string OpenSslEncodeLines(const std::vector<std::uint8_t>& bytes) {
  EVP_ENCODE_CTX* context = EVP_ENCODE_CTX_new();
  std::string text(bytes.size() * 2 + 80, '\0');
  auto* out = reinterpret_cast<unsigned char*>(text.data());
  int written = 0;
  int last = 0;
  EVP_EncodeInit(context);
  EXPECT_EQ(EVP_EncodeUpdate(context, out, &written, bytes.data(), static_cast<int>(bytes.size())),
            1);
  EVP_EncodeFinal(context, out + written, &last);
  EVP_ENCODE_CTX_free(context);
  text.resize(static_cast<std::size_t>(written + last));
  return text;
}

TEST(Base64Test, AgreesWithOpenSslBothWaysOnRandomBytes) {
  test::RandomInputs random;
  for (int round = 0; round < 1000; ++round) {
    const std::vector<std::uint8_t> bytes = random.Bytes(random.Size(0, round < 900 ? 100 : 5000));
    SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
    const std::string ours = Base64Encode(bytes);
    const std::string theirs = OpenSslEncodeBlock(bytes);
    ASSERT_EQ(ours, theirs);
    ASSERT_EQ(OpenSslDecodeBlock(ours), bytes);
    ASSERT_EQ(Base64Decode(theirs), bytes);
    if (!bytes.empty()) {
      ASSERT_EQ(Base64DecodeStrict(theirs), bytes);
    }
  }
}

TEST(Base64Test, ForgivingDecoderReadsLineBrokenOpenSslOutput) {
  test::RandomInputs random;
  for (int round = 0; round < 200; ++round) {
    const std::vector<std::uint8_t> bytes = random.Bytes(random.Size(1, 2000));
    std::string lines = OpenSslEncodeLines(bytes);
    ASSERT_EQ(Base64Decode(lines), bytes) << lines;
    // The same with the CR LF line ends of the Windows producers.
    for (std::size_t i = lines.find('\n'); i != std::string::npos; i = lines.find('\n', i + 2)) {
      lines.insert(i, "\r");
    }
    ASSERT_EQ(Base64Decode(lines), bytes) << lines;
    EXPECT_TRUE(Base64DecodeStrict(lines).empty());
  }
}

}  // namespace
}  // namespace orvane
