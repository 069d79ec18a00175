/*
 * Drives the signer-name reader through certificate tables and PKCS#7 blocks built by the test DER
 * helpers. It checks which certificate the reader picks as the signer and which codes it returns.
 * IsMakerSubject is checked on its own against exact names. FromTable and FromPkcs7 send every
 * case into ReadSignerNamesFromTable, and Names holds its result and its three out-strings.
 * Thumbprint runs the same reader on a lone certificate, so the expected thumbprints come from the
 * reader itself; the choice tests therefore check which certificates are picked and how they are
 * joined, not the digest.
 */
#include "signing/signer_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signing/asn1_walk.h"
#include "native/signing/der_builder.h"

namespace orvane {
namespace {

using namespace orvane::test;

// The two subjects the cases below accept. kMaker is also the signer's common name in the chain
// further down.
constexpr char kMaker[] = "Vantor Corvu Technology Co., Ltd.";
constexpr char kMakerAlt[] = "Corvel Vel Software (Vantor) Company Limited";

// One subject string and whether IsMakerSubject should accept it.
struct SubjectCase {
  const char* subject;
  bool accepted;
};

class IsMakerSubjectTest : public testing::TestWithParam<SubjectCase> {};

// The subject is streamed on failure so the failing case can be told apart in the output.
TEST_P(IsMakerSubjectTest, WholeNameInAnyAsciiCase) {
  EXPECT_EQ(IsMakerSubject(GetParam().subject), GetParam().accepted) << GetParam().subject;
}

// Only the whole name matches, with ASCII case folded. A trailing or leading blank, a dropped
// final dot, a suffix, a prefix, two names joined by ';' and the empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsMakerSubjectTest,
    testing::Values(
        SubjectCase{kMaker, true}, SubjectCase{kMakerAlt, true},
        SubjectCase{"VANTOR CORVU TECHNOLOGY CO., LTD.", true},
        SubjectCase{"corvel vel software (vantor) company limited", true},
        SubjectCase{"cORVEL vEL sOFTWARE (vANTOR) cOMPANY lIMITED", true},
        SubjectCase{"Vantor Corvu Technology Co., Ltd. ", false},
        SubjectCase{" Vantor Corvu Technology Co., Ltd.", false},
        SubjectCase{"Vantor Corvu Technology Co., Ltd", false},
        SubjectCase{"Vantor Corvu Technology Co., Ltd. Shenzhen Branch", false},
        SubjectCase{"Not Corvel Vel Software (Vantor) Company Limited", false},
        // Only ASCII letters fold: a dotless i is another letter.
        SubjectCase{"Corvel Vel Software (Vantor) Company L\xC4\xB1mited", false},
        SubjectCase{"Vantor Corvu Technology Co., Ltd.;Vantor Corvu Technology Co., Ltd.", false},
        SubjectCase{"", false}));

// The reader's return code, with the subject, thumbprint and issuer strings it writes out.
struct Names {
  int result;
  std::string subject, thumbprint, issuer;
};

// The strings start empty, so a case that fails before anything is written still compares against
// empty strings.
Names FromTable(const Bytes& table) {
  Names names;
  names.result = ReadSignerNamesFromTable(table, names.subject, names.thumbprint, names.issuer);
  return names;
}

// Wraps the block in a certificate-table entry with the builder's default header, which the header
// test shows is the one accepted as PKCS#7.
Names FromPkcs7(const Bytes& pkcs7) { return FromTable(WinCertificate(pkcs7)); }

// A chain as signing tools lay it out: a root, a time-stamping authority and
// the signer, all under the root, in an order that puts the signer last.
struct Chain {
  // The root is self-issued, with rootName as both issuer and subject. It issues the other three,
  // so it is never a leaf.
  Bytes rootName = Name({Org("Test"), Cn("Test Root")});
  Bytes root = Certificate({{0x01}, rootName, rootName});
  Bytes tsa = Certificate({{0x02}, rootName, Name({Cn("Test Time Stamp Authority")})});
  // Serial 0x03 under rootName is what the issuer-and-serial cases look for. foreign, with serial
  // 0x04, is a second leaf for the joining and choice cases.
  Bytes signer = Certificate({{0x03}, rootName, CnName(kMaker)});
  Bytes foreign = Certificate({{0x04}, rootName, CnName("Foreign Publisher")});
};

// Relies on the LoneCertificate rule: a key-id signer info beside a single certificate names that
// certificate.
std::string Thumbprint(const Bytes& certificate) {
  // The collector's own thumbprint of a certificate alone, to compare choices.
  Names names = FromPkcs7(SignedData({certificate}, {SignerInfoByKeyId()}));
  return names.thumbprint;
}

// One choice scenario. The certificate set and signer infos go in; the code, subject, issuer and,
// through chosen, the thumbprints are expected out.
struct ChoiceCase {
  const char* name;
  std::vector<Bytes> certificates;
  std::vector<Bytes> signerInfos;
  int result;
  std::string subject;
  std::vector<Bytes> chosen;  // certificates whose thumbprints are expected, in order
  std::string issuer;
};

class SignerChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(SignerChoiceTest, ChoosesTheSignersCertificate) {
  const ChoiceCase& c = GetParam();
  const Names names = FromPkcs7(SignedData(c.certificates, c.signerInfos));
  EXPECT_EQ(names.result, c.result);
  EXPECT_EQ(names.subject, c.subject);
  // Expected thumbprints are joined with ';' in the order of chosen, matching how the reader joins
  // several leaves, so order matters.
  std::string thumbprints;
  for (const Bytes& certificate : c.chosen)
    thumbprints += (thumbprints.empty() ? "" : ";") + Thumbprint(certificate);
  EXPECT_EQ(names.thumbprint, thumbprints);
  EXPECT_EQ(names.issuer, c.issuer);
}

// Defined before the instantiation below, so within this file it is built before any case copies
// its certificates.
const Chain kChain;

// When issuer and serial are present they pick the one matching certificate, even among several
// leaves. If either half fails to match, the result is kSignatureNoSignerCertificate with no
// fallback to the leaf rule. Serials compare as raw bytes, so 00 03 is not 03. Without issuer and
// serial, a lone certificate is named; otherwise each leaf that is not the time-stamping one is
// named, joined with ';'.
INSTANTIATE_TEST_SUITE_P(Cases, SignerChoiceTest,
                         testing::Values(
                             // By issuer and serial number: the one certificate that has both.
                             ChoiceCase{"ByIssuerAndSerial",
                                        {kChain.root, kChain.tsa, kChain.signer},
                                        {SignerInfo(kChain.rootName, {0x03})},
                                        0,
                                        kMaker,
                                        {kChain.signer},
                                        "Test Root"},
                             ChoiceCase{"ByIssuerAndSerialAmongLeaves",
                                        {kChain.foreign, kChain.signer, kChain.root},
                                        {SignerInfo(kChain.rootName, {0x04})},
                                        0,
                                        "Foreign Publisher",
                                        {kChain.foreign},
                                        "Test Root"},
                             ChoiceCase{"SerialMatchesButIssuerDoesNot",
                                        {kChain.root, kChain.signer},
                                        {SignerInfo(CnName("Another Root"), {0x03})},
                                        kSignatureNoSignerCertificate,
                                        "",
                                        {},
                                        ""},
                             ChoiceCase{"IssuerMatchesButSerialDoesNot",
                                        {kChain.root, kChain.signer},
                                        {SignerInfo(kChain.rootName, {0x09})},
                                        kSignatureNoSignerCertificate,
                                        "",
                                        {},
                                        ""},
                             ChoiceCase{"SerialComparedByteForByte",
                                        {kChain.root, kChain.signer},
                                        {SignerInfo(kChain.rootName, {0x00, 0x03})},
                                        kSignatureNoSignerCertificate,
                                        "",
                                        {},
                                        ""},
                             // Without issuer and serial number: a lone certificate is the signer.
                             ChoiceCase{"LoneCertificate",
                                        {kChain.signer},
                                        {SignerInfoByKeyId()},
                                        0,
                                        kMaker,
                                        {kChain.signer},
                                        "Test Root"},
                             // Otherwise every leaf that is not a time-stamping certificate.
                             ChoiceCase{"LeafOfAChain",
                                        {kChain.root, kChain.tsa, kChain.signer},
                                        {SignerInfoByKeyId()},
                                        0,
                                        kMaker,
                                        {kChain.signer},
                                        "Test Root"},
                             ChoiceCase{"SeveralLeavesJoined",
                                        {kChain.signer, kChain.root, kChain.foreign},
                                        {SignerInfoByKeyId()},
                                        0,
                                        std::string(kMaker) + ";Foreign Publisher",
                                        {kChain.signer, kChain.foreign},
                                        "Test Root;Test Root"},
                             ChoiceCase{"NoSignerInfoAtAll",
                                        {kChain.root, kChain.signer},
                                        {},
                                        0,
                                        kMaker,
                                        {kChain.signer},
                                        "Test Root"},
                             // Nothing left to name is no signer, not an empty success.
                             ChoiceCase{"OnlyRootAndTimeStamp",
                                        {kChain.root, kChain.tsa},
                                        {SignerInfoByKeyId()},
                                        kSignatureNoSignerCertificate,
                                        "",
                                        {},
                                        ""},
                             ChoiceCase{"NoCertificates",
                                        {},
                                        {SignerInfoByKeyId()},
                                        kSignatureNoSignerCertificate,
                                        "",
                                        {},
                                        ""}),
                         [](const testing::TestParamInfo<ChoiceCase>& test) {
                           // Test names come from each case's name field, so each name must be
                           // unique and valid for gtest.
                           return std::string(test.param.name);
                         });

// The header is judged before the PKCS#7 body. An empty table and one cut to its first 8 bytes are
// too short. Changing the second builder argument, or the third, from its default gives
// kSignatureNotPkcs7 even though the same valid block follows.
TEST(ReadSignerNamesFromTableTest, TableHeaderDecidesFirst) {
  const Bytes pkcs7 = SignedData({kChain.signer}, {SignerInfo(kChain.rootName, {0x03})});
  const Bytes table = WinCertificate(pkcs7);
  EXPECT_EQ(FromTable({}).result, kSignatureTableTooShort);
  EXPECT_EQ(FromTable(Bytes(table.begin(), table.begin() + 8)).result, kSignatureTableTooShort);
  EXPECT_EQ(FromTable(WinCertificate(pkcs7, 0x0100)).result, kSignatureNotPkcs7);
  EXPECT_EQ(FromTable(WinCertificate(pkcs7, 0x0200, 1)).result, kSignatureNotPkcs7);
  EXPECT_EQ(FromTable(WinCertificate(pkcs7)).result, kSignatureOk);
}

TEST(ReadSignerNamesFromTableTest, MalformedBeforeTheSignerIsKnownIsAnError) {
  // A certificate whose inner length runs past its end: the walk fails while
  // reading the certificates, so what they said so far names nobody.
  Bytes broken = kChain.signer;
  broken[broken.size() - 4] = 0x7F;  // the signature value's length
  const Names names = FromPkcs7(SignedData({broken}, {SignerInfo(kChain.rootName, {0x03})}));
  // The low 16 bits carry the ASN.1 walk's code and the whole result is positive; the bits above
  // hold more, as the depth test at the end shows.
  EXPECT_EQ(names.result & 0xFFFF, kAsn1ContentPastEnd);
  EXPECT_GT(names.result, 0);
  EXPECT_EQ(names.subject, "");
  EXPECT_EQ(names.thumbprint, "");
}

// Once the first signer info has named the signer, a second one whose length runs past its end
// leaves both the ok result and the subject unchanged.
TEST(ReadSignerNamesFromTableTest, MalformedAfterTheSignerIsKnownDoesNotMatter) {
  const Bytes garbage = {0x04, 0x7F, 0x01};
  const Bytes pkcs7 =
      SignedData({kChain.root, kChain.signer}, {SignerInfo(kChain.rootName, {0x03}), garbage});
  const Names names = FromPkcs7(pkcs7);
  EXPECT_EQ(names.result, kSignatureOk);
  EXPECT_EQ(names.subject, kMaker);
}

TEST(ReadSignerNamesFromTableTest, TruncatedBlockIsAnError) {
  const Bytes pkcs7 =
      SignedData({kChain.root, kChain.signer}, {SignerInfo(kChain.rootName, {0x03})});
  const Bytes whole = WinCertificate(pkcs7);
  // 9 keeps one byte past the 8-byte header; the larger cuts end further into the block. Every cut
  // must give a positive code and no subject.
  for (const std::size_t keep : {9u, 20u, 200u, 400u}) {
    SCOPED_TRACE(keep);
    const Names names =
        FromTable(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
    EXPECT_GT(names.result, 0);
    EXPECT_EQ(names.subject, "");
  }
}

TEST(ReadSignerNamesFromTableTest, EntryLengthBoundsTheBlock) {
  const Bytes pkcs7 =
      SignedData({kChain.root, kChain.signer}, {SignerInfo(kChain.rootName, {0x03})});
  Bytes table = WinCertificate(pkcs7);
  // A shorter dwLength cuts the block even though the table goes on.
  Bytes cut = table;
  // Sets the little-endian dwLength to 40, far less than the block, so the walk runs out of entry
  // mid-structure and reports content past the end.
  cut[0] = 40;
  cut[1] = cut[2] = cut[3] = 0;
  EXPECT_EQ(FromTable(cut).result & 0xFFFF, kAsn1ContentPastEnd);
  // A longer one than the table is held to the table.
  Bytes longer = table;
  // Raising the top byte makes dwLength far larger than the table; it is held to the table's size
  // and the signer is still read.
  longer[3] = 0x7F;
  EXPECT_EQ(FromTable(longer).subject, kMaker);
  // Whatever follows the entry in the table is not read as part of it.
  Bytes followed = table;
  // These bytes would be malformed if parsed, so an ok result shows they lie outside the entry.
  followed.insert(followed.end(), {0x04, 0x7F, 0x01, 0x02});
  EXPECT_EQ(FromTable(followed).result, kSignatureOk);
}

TEST(ReadSignerNamesFromTableTest, NestingInsideANameEndsTheWalk) {
  // A subject with thousands of nested levels where a name value would be.
  const Bytes deepSubject = Seq({SetOf({Seq({Oid(kOidCommonName), NestedDefinite(15000)})})});
  const Names names = FromPkcs7(SignedData({Certificate({{0x03}, kChain.rootName, deepSubject})},
                                           {SignerInfo(kChain.rootName, {0x03})}));
  // The walk stops one level past kAsn1MaxDepth: that depth sits above the low 16 bits and
  // kAsn1TooDeep is in them.
  EXPECT_EQ(names.result, (kAsn1MaxDepth + 1) * 0x10000 + kAsn1TooDeep);
}

}  // namespace
}  // namespace orvane
