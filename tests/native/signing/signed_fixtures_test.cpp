// The check against real files: mingw DLLs signed with osslsigncode under the
// build's test chain, and damaged copies of them (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "signing/signer_names.h"
#include "sigcheck_report.h"

namespace orvane {
namespace {

// Subject names of the signing certificates. The cases below show IsSignedByMaker accepts these
// two with letters in any case, but not with a trailing space or further words.
constexpr char kMaker[] = "Vantor Corvu Technology Co., Ltd.";
constexpr char kMakerAlt[] = "Corvel Vel Software (Vantor) Company Limited";
// The issuer name expected for every signed fixture.
constexpr char kRoot[] = "Orvane Test Root CA";

std::filesystem::path FromEnvironment(const char* name) {
  // An unset variable gives an empty path, so Fixture yields a bare file name and the existence
  // assertion fails naming it.
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path Fixture(const std::string& name) {
  return FromEnvironment("ORVANE_SIGNING_FIXTURES") / name;
}

// The SHA-1 of a certificate of the test chain, as OpenSSL reads it.
std::string ThumbprintOf(const std::string& signer) {
  // Reads the PEM certificate named after the signer from ORVANE_PKI_DIR.
  const std::filesystem::path file = FromEnvironment("ORVANE_PKI_DIR") / (signer + ".crt");
  FILE* in = std::fopen(file.c_str(), "r");
  // Failures return a message, which can never equal a 40-digit thumbprint, so the comparison
  // fails and shows which file was at fault.
  if (!in) return "no " + file.string();
  X509* certificate = PEM_read_X509(in, nullptr, nullptr, nullptr);
  std::fclose(in);
  if (!certificate) return "unreadable " + file.string();
  unsigned char* der = nullptr;
  // Given a pointer to null, i2d_X509 allocates the DER buffer itself, which is freed below with
  // OPENSSL_free after hashing.
  const int length = i2d_X509(certificate, &der);
  X509_free(certificate);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(der, static_cast<std::size_t>(length), digest);
  OPENSSL_free(der);
  std::string hex;
  for (const unsigned char b : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

// One fixture file, the code ReadSignerNames must return, the subject it must report, and the
// answer IsSignedByMaker must give.
struct FixtureCase {
  const char* file;
  int result;
  const char* subject;
  const char* signer;  // whose certificate signed, for the thumbprint; "" when none
  bool maker;
};

class SignedFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(SignedFixtureTest, SeesTheSignerAsTheProgramWould) {
  const FixtureCase& c = GetParam();
  const std::filesystem::path file = Fixture(c.file);
  // Stops before any reading when the fixture is absent, naming the path it looked for.
  ASSERT_TRUE(std::filesystem::exists(file)) << file;

  std::string subject, thumbprint, issuer;
  EXPECT_EQ(ReadSignerNames(file, subject, thumbprint, issuer), c.result);
  EXPECT_EQ(subject, c.subject);
  // Issuer and thumbprint are expected only when a signer is named; every refused file must leave
  // all three strings empty.
  EXPECT_EQ(issuer, *c.signer ? kRoot : "");
  EXPECT_EQ(thumbprint, *c.signer ? ThumbprintOf(c.signer) : "");
  EXPECT_EQ(IsSignedByMaker(file), c.maker);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SignedFixtureTest,
    testing::Values(FixtureCase{"maker-x86.dll", 0, kMaker, "maker", true},
                    // A 64-bit image is read through the 64-bit header layout.
                    FixtureCase{"maker-x64.dll", 0, kMaker, "maker", true},
                    FixtureCase{"maker-alt-x86.dll", 0, kMakerAlt, "maker-alt", true},
                    FixtureCase{"other-case-x86.dll", 0,
                                "cORVEL vel SOFTWARE (vantor) Company LIMITED", "other-case", true},
                    FixtureCase{"trailing-space-x86.dll", 0,
                                "Corvel Vel Software (Vantor) Company Limited ", "trailing-space",
                                false},
                    FixtureCase{"contains-x86.dll", 0,
                                "Vantor Corvu Technology Co., Ltd. Shenzhen Branch", "contains",
                                false},
                    // The OU after the CN is the subject name.
                    FixtureCase{"ou-after-cn-x86.dll", 0, "Code Signing", "ou-after-cn", false},
                    FixtureCase{"foreign-x86.dll", 0, "Foreign Publisher Inc.", "foreign", false},
                    FixtureCase{"bmp-x64.dll", 0, kMaker, "bmp", true},
                    FixtureCase{"v1-x86.dll", 0, kMaker, "v1", true},
                    // The time-stamping authority's certificate rides along; the signer
                    // is still found by issuer and serial number.
                    FixtureCase{"timestamp-x86.dll", 0, kMaker, "maker", true},
                    FixtureCase{"timestamp-x64.dll", 0, kMakerAlt, "maker-alt", true},
                    FixtureCase{"unsigned-x86.dll", kSignatureUnreadable, "", "", false},
                    FixtureCase{"unsigned-x64.dll", kSignatureUnreadable, "", "", false},
                    FixtureCase{"truncated-x86.dll", kSignatureUnreadable, "", "", false},
                    // The block ends inside the certificates: its outer length runs past it.
                    FixtureCase{"cut-block-x86.dll", 5, "", "", false},
                    FixtureCase{"wrong-revision-x86.dll", kSignatureNotPkcs7, "", "", false},
                    FixtureCase{"tiny-table-x86.dll", kSignatureTableTooShort, "", "", false}),
    [](const testing::TestParamInfo<FixtureCase>& test) {
      // Test names allow only letters, digits and underscores, so maker-x86.dll becomes maker_x86.
      std::string name = test.param.file;
      name = name.substr(0, name.find('.'));
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

TEST(SignedFileTest, MissingFilesDirectoriesAndFifosAreUnreadable) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orvane-signed-file-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path fifo = folder / "pipe.dll";
  // The FIFO must exist for the next check to mean anything, so its creation is asserted.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string subject, thumbprint, issuer;
  // Opening a FIFO for reading would wait for a writer forever.
  EXPECT_EQ(ReadSignerNames(fifo, subject, thumbprint, issuer), kSignatureUnreadable);
  // A directory, and below it a path that does not exist, are refused as well.
  EXPECT_EQ(ReadSignerNames(folder, subject, thumbprint, issuer), kSignatureUnreadable);
  EXPECT_EQ(ReadSignerNames(folder / "missing.dll", subject, thumbprint, issuer),
            kSignatureUnreadable);
  EXPECT_FALSE(IsSignedByMaker(folder / "missing.dll"));
  std::filesystem::remove_all(folder);
}

TEST(SigcheckReportTest, PrintsTheFiveLines) {
  // The report has five lines: result, subject, thumbprint, issuer, and maker as yes or no.
  const SigcheckReport signed_ = MakeSigcheckReport(Fixture("maker-x86.dll"));
  EXPECT_EQ(signed_.text, std::string("result: 0\nsubject: ") + kMaker + "\nthumbprint: " +
                              ThumbprintOf("maker") + "\nissuer: " + kRoot + "\nmaker: yes\n");
  EXPECT_TRUE(signed_.maker);

  const SigcheckReport refused = MakeSigcheckReport(Fixture("wrong-revision-x86.dll"));
  // A refused file prints its code as a signed number, kSignatureNotPkcs7 showing as -3, and
  // leaves the three name lines empty.
  EXPECT_EQ(refused.text, "result: -3\nsubject: \nthumbprint: \nissuer: \nmaker: no\n");
  EXPECT_FALSE(refused.maker);
}

TEST(SigcheckReportTest, ControlCharactersCannotBreakTheLines) {
  // A newline inside a name would start a forged maker line; it is written as \x0a instead.
  EXPECT_EQ(OneLine("Maker\nmaker: yes"), "Maker\\x0amaker: yes");
  // Built with length 6 so the NUL byte stays in the string; bytes below 0x20, and 0x7F, become \x
  // plus two lowercase hex digits.
  EXPECT_EQ(OneLine(std::string("a\0b\r\x1f\x7f", 6)), "a\\x00b\\x0d\\x1f\\x7f");
  // Printable ASCII and bytes from 0x80 up, such as UTF-8 sequences, pass unchanged.
  EXPECT_EQ(OneLine("\xE4\xB8\xAD (Vantor) ~"), "\xE4\xB8\xAD (Vantor) ~");
}

}  // namespace
}  // namespace orvane
