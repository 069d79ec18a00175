/*
 * Renders one file's signer check as five fixed "key: value" lines. Each name read from the
 * signature passes through OneLine before it is printed.
 */
#include "sigcheck_report.h"

#include "signing/signer_names.h"

namespace orvane {

// Writes lowercase hex, so tab 0x09 becomes "\x09" and ESC 0x1B becomes "\x1b". Bytes from 0x80 up
// are kept as they are.
std::string OneLine(const std::string& value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += kDigits[byte >> 4];
      line += kDigits[byte & 0x0F];
    } else {
      line += c;
    }
  }
  return line;
}

SigcheckReport MakeSigcheckReport(const std::filesystem::path& file) {
  std::string subject, thumbprint, issuer;
  // The integer result is printed as it is returned, without interpretation.
  const int result = ReadSignerNames(file, subject, thumbprint, issuer);
  SigcheckReport report;
  // maker comes from its own IsSignedByMaker call and is not derived from the names read above.
  report.maker = IsSignedByMaker(file);
  report.text = "result: " + std::to_string(result) + "\n" + "subject: " + OneLine(subject) + "\n" +
                "thumbprint: " + OneLine(thumbprint) + "\n" + "issuer: " + OneLine(issuer) + "\n" +
                "maker: " + (report.maker ? "yes" : "no") + "\n";
  return report;
}

}  // namespace orvane
