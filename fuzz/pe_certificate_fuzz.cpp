// The certificate table comes from whatever file sits where the runtime
// should be: any bytes must give a result without a fault, a hang or a read
// out of bounds, through the PE reader, the DER walker, the collector and the
// signer choice together; and the result must keep its documented form.
//
// The first byte picks the mode. Even: the rest is a certificate table as is,
// and also a whole file. Odd: the rest edits a well-formed signed table (cut
// it short, then overwrite bytes), which reaches the deep states at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../tests/native/signing/der_builder.h"
#include "../tests/native/signing/pe_image_builder.h"
#include "signing/asn1_walk.h"
#include "signing/signer_names.h"

namespace {

using namespace orvane::test;

const Bytes& Template() {
  static const Bytes table = [] {
    const Bytes rootName = Name({Org("Test"), Cn("Test Root")});
    const Bytes root = Certificate({{0x01}, rootName, rootName});
    const Bytes tsa = Certificate({{0x02}, rootName, Name({Cn("Test Time Stamp Authority")})});
    const Bytes signer = Certificate(
        {{0x03}, rootName, Name({Cn("Vantor Corvu Technology Co., Ltd."), Ou("Unit")})});
    const Bytes old =
        Certificate({{0x04}, rootName, Name({Rdn(kOidCommonName, Bmp(u"Old"))}), true});
    return WinCertificate(
        SignedData({root, tsa, signer, old}, {SignerInfo(rootName, {0x03}), SignerInfoByKeyId()}));
  }();
  return table;
}

bool IsThumbprintList(const std::string& text) {
  std::size_t digits = 0;
  for (const char c : text) {
    if (c == ';') {
      if (digits != 40) return false;
      digits = 0;
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
      ++digits;
    } else {
      return false;
    }
  }
  return digits == 40;
}

void Check(int result, const std::string& subject, const std::string& thumbprint,
           const std::string& issuer) {
  if (result == orvane::kSignatureOk) {
    if (!IsThumbprintList(thumbprint)) __builtin_trap();
    return;
  }
  if (!subject.empty() || !thumbprint.empty() || !issuer.empty()) __builtin_trap();
  if (result == orvane::kSignatureUnreadable || result == orvane::kSignatureTableTooShort ||
      result == orvane::kSignatureNotPkcs7 || result == orvane::kSignatureNoSignerCertificate)
    return;
  // A walk error: its depth within the bound, a walker code or the collector's.
  const int depth = result >> 16;
  const int code = result & 0xFFFF;
  if (result < 0 || depth > orvane::kAsn1MaxDepth + 1) __builtin_trap();
  if ((code < 1 || code > orvane::kAsn1TooDeep) && code != 0x1001) __builtin_trap();
}

void CheckTable(const Bytes& table) {
  std::string subject, thumbprint, issuer;
  const int result = orvane::ReadSignerNamesFromTable(table, subject, thumbprint, issuer);
  Check(result, subject, thumbprint, issuer);
  if (orvane::IsMakerSubject(subject) && result != orvane::kSignatureOk) __builtin_trap();
}

void CheckFile(const Bytes& image) {
  std::vector<std::uint8_t> table;
  const int read = orvane::ReadPeCertificateTable(image, table);
  if (read != orvane::kSignatureOk && read != orvane::kSignatureUnreadable) __builtin_trap();
  if (read == orvane::kSignatureOk && (table.empty() || table.size() > image.size()))
    __builtin_trap();
  if (read == orvane::kSignatureOk) CheckTable(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Bytes rest(data + 1, data + size);
  if ((data[0] & 1) == 0) {
    CheckTable(rest);
    CheckFile(rest);
    return 0;
  }

  Bytes table = Template();
  std::size_t at = 0;
  if (rest.size() >= 2) {
    // Keep a prefix (all of it when the number is large).
    const std::size_t keep = static_cast<std::size_t>(rest[0] | rest[1] << 8);
    if (keep < table.size()) table.resize(keep);
    at = 2;
  }
  for (; at + 3 <= rest.size() && !table.empty(); at += 3) {
    const std::size_t offset =
        static_cast<std::size_t>(rest[at] | rest[at + 1] << 8) % table.size();
    table[offset] = rest[at + 2];
  }
  CheckTable(table);
  CheckFile(PeImage(table, (data[0] & 2) != 0));
  return 0;
}
