/*
 * Names the signer of a PE file. ReadSignerNamesFromFile reads the certificate table, then
 * ReadSignerNamesFromTable takes the first PKCS#7 block and runs Asn1Walk with a
 * SignInfoCollecter. ChooseSigner picks the certificate whose raw issuer and serial equal the
 * first SignerInfo's, and falls back to a leaf search when those were not captured. IsMakerSubject
 * compares a subject against the fixed publisher list, ignoring case for ASCII letters only.
 */
#include "signing/signer_names.h"

#include <algorithm>

#include "signing/asn1_walk.h"
#include "signing/sign_info_collecter.h"

namespace orvane {
namespace {

// Only A-Z are folded. The bytes of UTF-8 multibyte characters pass through unchanged, so
// non-ASCII letters must match exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool ContainsAsciiNoCase(std::string_view text, std::string_view needle) {
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                     [](char x, char y) { return AsciiLower(x) == AsciiLower(y); }) != text.end();
}

void AppendJoined(std::string& out, const std::string& part) {
  if (!out.empty()) out += ';';
  out += part;
}

// Which certificate signed, once the walk is over.
int ChooseSigner(const SignInfoCollecter& collected, std::string& subject, std::string& thumbprint,
                 std::string& issuer) {
  const std::vector<CollectedCertificate>& certificates = collected.certificates();
  const auto take = [&](const CollectedCertificate& certificate) {
    subject = certificate.subjectName;
    thumbprint = certificate.thumbprint;
    issuer = certificate.issuerName;
    return kSignatureOk;
  };

  if (collected.signerCaptured()) {
    for (const CollectedCertificate& certificate : certificates) {
      // Matching is by exact bytes. When the signer's pair was read but no certificate carries it,
      // the result is kSignatureNoSignerCertificate and no fallback is tried.
      if (certificate.issuerBlob == collected.signerIssuer() &&
          certificate.serialBlob == collected.signerSerial())
        return take(certificate);
    }
    return kSignatureNoSignerCertificate;
  }
  if (certificates.size() == 1) return take(certificates.front());

  // No issuer and serial to go by: every leaf that is not a time-stamping
  // certificate, as no other certificate names it as its issuer.
  bool any = false;
  for (const CollectedCertificate& certificate : certificates) {
    if (ContainsAsciiNoCase(certificate.subjectName, "time stamp")) continue;
    // The comparison includes the certificate itself, so a self-issued certificate (issuer equal
    // to subject) never counts as a leaf. Example: A is issued by B and B by C; only A's subject
    // is nobody's issuer, so only A is taken.
    const bool issuesAnother = std::any_of(
        certificates.begin(), certificates.end(),
        [&](const CollectedCertificate& c) { return c.issuerName == certificate.subjectName; });
    if (issuesAnother) continue;
    // Several leaves are joined with ';' in the same order in all three outputs, e.g. "X;Y".
    AppendJoined(subject, certificate.subjectName);
    AppendJoined(thumbprint, certificate.thumbprint);
    AppendJoined(issuer, certificate.issuerName);
    any = true;
  }
  return any ? kSignatureOk : kSignatureNoSignerCertificate;
}

}  // namespace

bool IsMakerSubject(std::string_view subject) {
  // A subject must match one entry whole; a substring or extra spaces do not match.
  return std::any_of(std::begin(kMakerSubjects), std::end(kMakerSubjects),
                     [subject](std::string_view name) { return EqualsAsciiNoCase(subject, name); });
}

int ReadSignerNamesFromTable(std::span<const std::uint8_t> table, std::string& subject,
                             std::string& thumbprint, std::string& issuer) {
  subject.clear();
  thumbprint.clear();
  issuer.clear();
  std::span<const std::uint8_t> pkcs7;
  if (const int result = FirstPkcs7Block(table, pkcs7); result != kSignatureOk) return result;

  SignInfoCollecter collected;
  const int walked = Asn1Walk(pkcs7.data(), pkcs7.size(), collected);
  // Damage after the signer is known does not matter; before it, what was
  // collected is not a signature.
  if (walked != 0 && !collected.signerCaptured()) return walked;
  const int result = ChooseSigner(collected, subject, thumbprint, issuer);
  // Outputs are cleared on any non-Ok result, so callers can rely on them being empty then.
  if (result != kSignatureOk) {
    subject.clear();
    thumbprint.clear();
    issuer.clear();
  }
  return result;
}

int ReadSignerNamesFromFile(std::uint64_t fileSize, const FileReadAt& readAt, std::string& subject,
                            std::string& thumbprint, std::string& issuer) {
  subject.clear();
  thumbprint.clear();
  issuer.clear();
  std::vector<std::uint8_t> table;
  if (const int result = ReadPeCertificateTable(fileSize, readAt, table); result != kSignatureOk)
    return result;
  return ReadSignerNamesFromTable(table, subject, thumbprint, issuer);
}

}  // namespace orvane
