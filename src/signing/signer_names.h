// The code-signing subject check: who signed a PE file, by the subject name
// of the signer's certificate in its embedded Authenticode signature. It
// verifies no signature and consults no trust store: it tells where a file
// comes from, not whether it is intact.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "signing/pe_certificate_table.h"
#include "signing/signed_file.h"

namespace orvane {

// No certificate of the signature is the signer's.
inline constexpr int kSignatureNoSignerCertificate = -102;

// The publisher names the maker signs with; a subject must equal one of
// them whole, ASCII letters in any case.
inline constexpr std::string_view kMakerSubjects[] = {
    "Vantor Corvu Technology Co., Ltd.",
    "Corvel Vel Software (Vantor) Company Limited",
};

bool IsMakerSubject(std::string_view subject);

// From a PE certificate table already in memory: the signer certificate's
// subject name (its last CN or OU value), thumbprint (lower-case hex SHA-1)
// and issuer name, UTF-8. Returns kSignatureOk; kSignatureTableTooShort or
// kSignatureNotPkcs7 for the table's first entry; a walker result
// (depth * 65536 + code, see Asn1Walk) when the signature is malformed before
// its signer is known; kSignatureNoSignerCertificate when no certificate is
// the signer's. The outputs are empty unless the result is kSignatureOk.
int ReadSignerNamesFromTable(std::span<const std::uint8_t> table, std::string& subject,
                             std::string& thumbprint, std::string& issuer);

// The same from a PE file of fileSize bytes read through readAt; adds
// kSignatureUnreadable for a file that is no PE or has no certificate table.
int ReadSignerNamesFromFile(std::uint64_t fileSize, const FileReadAt& readAt, std::string& subject,
                            std::string& thumbprint, std::string& issuer);

// These two open the file (ReadFileShared is Win32 in the Windows build and
// lives in its shell): defined here so that they link from the caller's
// layer, which has the file access, and the core never depends on the shell.

// The same from the PE file at path; kSignatureUnreadable when it cannot be
// opened.
inline int ReadSignerNames(const std::filesystem::path& path, std::string& subject,
                           std::string& thumbprint, std::string& issuer) {
  int result = kSignatureUnreadable;
  subject.clear();
  thumbprint.clear();
  issuer.clear();
  ReadFileShared(path, [&](std::uint64_t size, const FileReadAt& readAt) {
    result = ReadSignerNamesFromFile(size, readAt, subject, thumbprint, issuer);
  });
  return result;
}

// True only when the file's signer certificate is issued to the maker.
inline bool IsSignedByMaker(const std::filesystem::path& path) {
  std::string subject, thumbprint, issuer;
  return ReadSignerNames(path, subject, thumbprint, issuer) == kSignatureOk &&
         IsMakerSubject(subject);
}

}  // namespace orvane
