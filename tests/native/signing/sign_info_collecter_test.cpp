/*
 * Checks SignInfoCollecter by building PKCS#7 SignedData with the DER builders, walking it with
 * Asn1Walk into a collector and reading back what the collector kept. For each certificate, in the
 * order of the certificates set, it keeps a SHA-1 thumbprint, subject and issuer names, and the
 * serial number and issuer name as DER content bytes. From the first SignerInfo it keeps the
 * issuer and serial when the signer is named that way. Names follow the last-CN-or-OU rule tested
 * below. DecodeNameValue turns each string type into UTF-8, or gives an empty string for types it
 * does not read.
 */
#include "signing/sign_info_collecter.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>
#include <vector>

#include "signing/asn1_walk.h"
#include "native/signing/der_builder.h"

namespace orvane {
namespace {

using namespace orvane::test;

// The SHA-1 of bytes as OpenSSL computes it, in the collector's form.
std::string OpenSslThumbprint(const Bytes& bytes) {
  // Formats each of the 20 digest bytes as two lowercase hex digits, making 40 characters; pair
  // has room for the two digits and the terminator.
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(bytes.data(), bytes.size(), digest);
  std::string hex;
  for (const unsigned char b : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// The content bytes of one DER element (short or one-byte long form).
Bytes ContentOf(const Bytes& element) {
  // The header is the tag byte and one length byte, plus the length bytes a long form counts in
  // its low seven bits: 0x81 means 2 + 1 = 3 header bytes.
  const std::size_t header = element[1] < 0x80 ? 2 : 2 + (element[1] & 0x7Fu);
  return Bytes(element.begin() + static_cast<std::ptrdiff_t>(header), element.end());
}

// What one walk leaves: result is Asn1Walk's return value, and collected is the collector passed
// to it by reference.
struct Walked {
  int result = 0;
  SignInfoCollecter collected;
};

void Walk(const Bytes& pkcs7, Walked& walked) {
  walked.result = Asn1Walk(pkcs7.data(), pkcs7.size(), walked.collected);
}

TEST(SignInfoCollecterTest, CollectsEveryCertificateAndTheFirstSigner) {
  const Bytes rootName = Name({Org("Test"), Cn("Test Root")});
  const Bytes signerName = CnName("Signer One");
  // The root is self-issued: its issuer and subject are the same Name.
  const Bytes root = Certificate({{0x01}, rootName, rootName});
  // A serial with a leading zero byte checks that the blob keeps the integer's content bytes as
  // encoded, zero included.
  const Bytes signer = Certificate({{0x00, 0x8F, 0x42}, rootName, signerName});
  const Bytes other = Certificate({{0x07}, rootName, CnName("Signer Two")});

  Walked walked;
  // The signer is named by the root's name as issuer and the second certificate's serial number.
  Walk(SignedData({root, signer, other}, {SignerInfo(rootName, {0x00, 0x8F, 0x42})}), walked);
  EXPECT_EQ(walked.result, 0);

  const auto& certificates = walked.collected.certificates();
  ASSERT_EQ(certificates.size(), 3u);
  const std::vector<Bytes> encodings = {root, signer, other};
  const std::vector<Bytes> serials = {{0x01}, {0x00, 0x8F, 0x42}, {0x07}};
  const std::vector<std::string> subjects = {"Test Root", "Signer One", "Signer Two"};
  for (std::size_t i = 0; i < certificates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(certificates[i].thumbprint, OpenSslThumbprint(encodings[i]));
    EXPECT_EQ(certificates[i].subjectName, subjects[i]);
    // rootName holds an O before the CN, and only the CN becomes the name.
    EXPECT_EQ(certificates[i].issuerName, "Test Root");
    EXPECT_EQ(certificates[i].serialBlob, serials[i]);
    // The issuer blob is the content of the issuer Name, without its SEQUENCE tag and length.
    EXPECT_EQ(certificates[i].issuerBlob, ContentOf(rootName));
  }
  EXPECT_TRUE(walked.collected.signerCaptured());
  // The signer's issuer is captured in the same content form as each certificate's issuerBlob.
  EXPECT_EQ(walked.collected.signerIssuer(), ContentOf(rootName));
  EXPECT_EQ(walked.collected.signerSerial(), (Bytes{0x00, 0x8F, 0x42}));
}

TEST(SignInfoCollecterTest, VersionOneCertificateFieldsAreFoundWithoutTheVersion) {
  // A version 1 certificate has no [0] version: its serial number comes first.
  const Bytes issuer = CnName("Old Root");
  Walked walked;
  Walk(SignedData({Certificate({{0x05, 0x06}, issuer, CnName("Old Signer"), true})},
                  {SignerInfo(issuer, {0x05, 0x06})}),
       walked);
  ASSERT_EQ(walked.collected.certificates().size(), 1u);
  const CollectedCertificate& certificate = walked.collected.certificates()[0];
  EXPECT_EQ(certificate.serialBlob, (Bytes{0x05, 0x06}));
  EXPECT_EQ(certificate.issuerBlob, ContentOf(issuer));
  EXPECT_EQ(certificate.issuerName, "Old Root");
  EXPECT_EQ(certificate.subjectName, "Old Signer");
}

TEST(SignInfoCollecterTest, OnlyTheFirstSignerInfoCounts) {
  const Bytes issuer = CnName("Root");
  Walked walked;
  // The second SignerInfo names another issuer and serial; only the first is kept.
  Walk(SignedData({Certificate({{0x01}, issuer, CnName("A")})},
                  {SignerInfo(issuer, {0x01}), SignerInfo(CnName("Elsewhere"), {0x02})}),
       walked);
  EXPECT_EQ(walked.result, 0);
  EXPECT_EQ(walked.collected.signerIssuer(), ContentOf(issuer));
  EXPECT_EQ(walked.collected.signerSerial(), (Bytes{0x01}));
}

TEST(SignInfoCollecterTest, SignerNamedByKeyIdentifierIsNotCaptured) {
  Walked walked;
  // SignerInfoByKeyId names its signer by key identifier rather than by issuer and serial, so no
  // signer is captured, while the certificates still are.
  Walk(SignedData({Certificate({{0x01}, CnName("Root"), CnName("A")})}, {SignerInfoByKeyId()}),
       walked);
  EXPECT_EQ(walked.result, 0);
  EXPECT_FALSE(walked.collected.signerCaptured());
  EXPECT_EQ(walked.collected.certificates().size(), 1u);
}

TEST(SignInfoCollecterTest, ContentOtherThanSignedDataStopsAtOnce) {
  const Bytes notSigned = Seq({Oid(kOidData), Explicit(0, {OctetString({1, 2, 3})})});
  Walked walked;
  Walk(notSigned, walked);
  // A content type other than SignedData ends the walk with this code, and nothing is collected.
  EXPECT_EQ(walked.result, 0x10000 + 0x1001);
  EXPECT_TRUE(walked.collected.certificates().empty());
}

struct NameCase {
  const char* name;
  Bytes subject;
  const char* expected;
};

class SubjectNameTest : public testing::TestWithParam<NameCase> {};

// The name kept is the value of the last CN or OU, in whatever RDN it is.
TEST_P(SubjectNameTest, LastCommonNameOrUnitWins) {
  const NameCase& c = GetParam();
  const Bytes issuer = CnName("Root");
  Walked walked;
  // The subject under test goes into a lone certificate issued by a CN-only name.
  Walk(SignedData({Certificate({{0x01}, issuer, c.subject})}, {SignerInfo(issuer, {0x01})}),
       walked);
  ASSERT_EQ(walked.collected.certificates().size(), 1u);
  EXPECT_EQ(walked.collected.certificates()[0].subjectName, c.expected);
  EXPECT_EQ(walked.collected.certificates()[0].issuerName, "Root");
}

// Only CN and OU values count, in any RDN, and a later one replaces an earlier one; an O or C
// after it does not. A value that decodes to an empty string, whether it is empty or of an unread
// type such as tag 22, leaves the earlier name. T61 (tag 20) and BMP values are read, and two
// attributes in one SET count in their order.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubjectNameTest,
    testing::Values(
        NameCase{"CommonNameOnly", Name({Cn("Maker")}), "Maker"},
        NameCase{"OrganisationIsNoName", Name({Org("Org Only")}), ""},
        NameCase{"UnitAfterCommonName", Name({Cn("Maker"), Ou("Code Signing")}), "Code Signing"},
        NameCase{"CommonNameAfterUnit", Name({Ou("Code Signing"), Cn("Maker")}), "Maker"},
        NameCase{"OtherTypesAfterDoNotCount", Name({Cn("Maker"), Org("Other"), Country("CN")}),
                 "Maker"},
        NameCase{"SecondCommonNameWins", Name({Cn("First"), Cn("Second")}), "Second"},
        NameCase{"EmptyValueKeepsTheEarlier", Name({Cn("Maker"), Cn("")}), "Maker"},
        NameCase{"UnreadTypeKeepsTheEarlier",
                 Name({Cn("Maker"), Rdn(kOidCommonName, Text(22, "ia5 text"))}), "Maker"},
        NameCase{"PrintableAndT61",
                 Name({Rdn(kOidCommonName, Printable("Printable")),
                       Rdn(kOidOrganizationalUnit, Text(20, "T61 text"))}),
                 "T61 text"},
        NameCase{"BmpString", Name({Rdn(kOidCommonName, Bmp(u"Wide Maker"))}), "Wide Maker"},
        // One RDN holding two attributes: both are at the same depth.
        NameCase{"MultiValuedRdn",
                 Name({SetOf({Seq({Oid(kOidCommonName), Utf8("Maker")}),
                              Seq({Oid(kOidOrganizationalUnit), Utf8("Unit")})})}),
                 "Unit"}),
    [](const testing::TestParamInfo<NameCase>& test) { return std::string(test.param.name); });

// A string tag, its content bytes, and the UTF-8 that DecodeNameValue must return.
struct DecodeCase {
  const char* name;
  std::uint8_t tag;
  Bytes content;
  std::string expected;
};

class DecodeNameValueTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeNameValueTest, GivesUtf8) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(DecodeNameValue(c.tag, c.content.data(), c.content.size()), c.expected);
}

// Tags 12 and 19 pass through, and tag 20 copies each byte, so 0xE9 stays a single byte. Tag 30 is
// big-endian UTF-16: 0x00E9 becomes C3 A9 and 0x4E2D becomes E4 B8 AD. The pair D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four UTF-8 bytes. A surrogate without its
// partner becomes U+FFFD, and an odd last byte is dropped. Tags 22, 28 and 4 give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeNameValueTest,
    testing::Values(
        DecodeCase{"Utf8AsIs",
                   12,
                   {0xE4, 0xB8, 0xAD, 'A'},
                   "\xE4\xB8\xAD"
                   "A"},
        DecodeCase{"PrintableAsIs", 19, {'A', ' ', 'b'}, "A b"},
        DecodeCase{"T61ByteForByte", 20, {'x', 0xE9}, "x\xE9"},
        DecodeCase{"BmpAscii", 30, {0x00, 'O', 0x00, 'k'}, "Ok"},
        DecodeCase{"BmpTwoAndThreeByteUtf8", 30, {0x00, 0xE9, 0x4E, 0x2D}, "\xC3\xA9\xE4\xB8\xAD"},
        DecodeCase{"BmpSurrogatePair", 30, {0xD8, 0x3D, 0xDE, 0x00}, "\xF0\x9F\x98\x80"},
        DecodeCase{"BmpLoneHighSurrogate",
                   30,
                   {0xD8, 0x3D, 0x00, 'a'},
                   "\xEF\xBF\xBD"
                   "a"},
        DecodeCase{"BmpLoneLowSurrogate", 30, {0xDE, 0x00}, "\xEF\xBF\xBD"},
        DecodeCase{"BmpOddByteDropped", 30, {0x00, 'a', 0x00}, "a"},
        DecodeCase{"Ia5NotRead", 22, {'a'}, ""},
        DecodeCase{"UniversalNotRead", 28, {0, 0, 0, 'a'}, ""},
        DecodeCase{"OctetStringNotRead", 4, {'a'}, ""}),
    [](const testing::TestParamInfo<DecodeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
