// Gathers, while Asn1Walk goes through an Authenticode signature (a PKCS#7
// ContentInfo holding SignedData), what is needed to name its signer: for
// each certificate its issuer and subject names, thumbprint, and raw issuer
// and serial number; and the raw issuer and serial number of the first
// SignerInfo, which say which certificate signed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "signing/asn1_walk.h"

namespace orvane {

// One certificate of the signature, in the order they appear.
struct CollectedCertificate {
  std::string issuerName;                // the last CN or OU value of the issuer, UTF-8
  std::string subjectName;               // the last CN or OU value of the subject, UTF-8
  std::string thumbprint;                // lower-case hex SHA-1 of the whole certificate
  std::vector<std::uint8_t> issuerBlob;  // the issuer Name's content bytes
  std::vector<std::uint8_t> serialBlob;  // the serialNumber's content bytes
};

class SignInfoCollecter final : public IASN1ParserCallback {
 public:
  std::uint32_t OnElement(int depth, std::uint8_t tag, std::size_t length,
                          const std::uint8_t* content, std::size_t elementLength,
                          const std::uint8_t* elementStart) override;

  const std::vector<CollectedCertificate>& certificates() const { return certificates_; }
  const std::vector<std::uint8_t>& signerIssuer() const { return signerIssuer_; }
  const std::vector<std::uint8_t>& signerSerial() const { return signerSerial_; }
  // Both the first SignerInfo's issuer and serial number have been read.
  bool signerCaptured() const { return signerFields_ >= 2; }

 private:
  std::uint32_t OnSignedDataField();
  std::uint32_t OnCertificates(int depth, std::uint8_t tag, std::size_t length,
                               const std::uint8_t* content, std::size_t elementLength,
                               const std::uint8_t* elementStart);
  std::uint32_t OnNameElement(std::uint8_t tag, std::size_t length, const std::uint8_t* content);
  std::uint32_t OnSignerInfos(int depth, const std::uint8_t* content, std::size_t length);

  // 0 until the signedData type is seen; then 1 plus the SignedData fields
  // passed: 5 inside the certificates, 6 inside the signerInfos, 7 done.
  int walkState_ = 0;
  // Which TBSCertificate field the walk is in: 2 serialNumber, 4 issuer,
  // 6 subject.
  int certificateField_ = 0;
  // Parts of the current certificate seen: TBSCertificate, algorithm, value.
  int certificatePart_ = 0;
  // The element just seen was the type of a CN or OU; the next is its value.
  bool nameValueNext_ = false;
  // Inside signerInfos: SignerInfo elements seen, the SignerInfo field the
  // walk is in, and issuerAndSerialNumber fields taken.
  int signerInfos_ = 0;
  int signerInfoField_ = 0;
  int signerFields_ = 0;

  std::vector<CollectedCertificate> certificates_;
  std::vector<std::uint8_t> signerIssuer_;
  std::vector<std::uint8_t> signerSerial_;
};

// The text of a CN or OU value: UTF8String, PrintableString and T61String
// byte for byte, BMPString (UTF-16BE) as UTF-8; any other type gives "".
std::string DecodeNameValue(std::uint8_t tag, const std::uint8_t* content, std::size_t length);

}  // namespace orvane
