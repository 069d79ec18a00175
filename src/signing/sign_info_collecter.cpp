/*
 * Implements the Asn1Walk callback that gathers signer data, as a small state machine driven by
 * element depth. OnElement first waits for the signedData type, then counts SignedData fields at
 * depth 3 through OnSignedDataField, and sends deeper elements to OnCertificates or OnSignerInfos
 * according to walkState_. Each certificate gets an entry holding its thumbprint, raw serial and
 * issuer, plus the CN/OU names picked out by OnNameElement. The first SignerInfo's issuer and
 * serial are copied so they can be matched later. The return value steers the walk: 0 lets it go
 * on, kAsn1SkipChildren skips the element's children, and kAsn1Stop ends it.
 */
#include "signing/sign_info_collecter.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "base/utf_convert.h"
#include "crypto/sha1.h"

namespace orvane {
namespace {

constexpr std::uint8_t kTagObjectIdentifier = 0x06;
constexpr std::uint8_t kTagUtf8String = 12;
constexpr std::uint8_t kTagPrintableString = 19;
constexpr std::uint8_t kTagT61String = 20;
constexpr std::uint8_t kTagBmpString = 30;
// [0] EXPLICIT Version, the first TBSCertificate field when present.
constexpr std::uint8_t kTagCertificateVersion = 0xA0;

constexpr std::array<std::uint8_t, 9> kSignedDataOid = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                        0x0D, 0x01, 0x07, 0x02};
constexpr std::array<std::uint8_t, 3> kCommonNameOid = {0x55, 0x04, 0x03};
constexpr std::array<std::uint8_t, 3> kOrganizationalUnitOid = {0x55, 0x04, 0x0B};

// Where the walk is, as the levels of ContentInfo / SignedData put it.
constexpr int kDepthContentType = 1;
constexpr int kDepthSignedDataField = 3;
constexpr int kDepthCertificate = 4;
constexpr int kDepthCertificatePart = 5;
constexpr int kDepthTbsField = 6;
// Nine levels down are the type and the value of one attribute of an issuer or subject Name.
constexpr int kDepthNamePart = 9;
constexpr int kDepthSignerInfo = 4;
constexpr int kDepthSignerInfoField = 5;
constexpr int kDepthSignerIdField = 6;

constexpr int kStateSeenSignedData = 1;
constexpr int kStateBeforeCertificates = 4;
constexpr int kStateInCertificates = 5;
constexpr int kStateInSignerInfos = 6;
constexpr int kStateDone = 7;

constexpr int kFieldSerial = 2;
constexpr int kFieldIssuer = 4;
constexpr int kFieldSubject = 6;
constexpr int kSignerInfoIssuerAndSerial = 2;

// The signature does not start with the signedData type.
constexpr std::uint32_t kNotSignedData = 0x1001;

template <std::size_t N>
bool IsOid(std::uint8_t tag, const std::uint8_t* content, std::size_t length,
           const std::array<std::uint8_t, N>& oid) {
  // The length must equal the OID's size exactly, so a longer OID that shares the prefix does not
  // match.
  return tag == kTagObjectIdentifier && length == N && std::equal(oid.begin(), oid.end(), content);
}

std::vector<std::uint8_t> Copy(const std::uint8_t* content, std::size_t length) {
  return std::vector<std::uint8_t>(content, content + length);
}

std::string LowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // Each byte becomes two digits, high nibble first: 0x3A gives "3a".
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// UTF-16BE to UTF-8. A lone surrogate becomes U+FFFD; an odd last byte is
// dropped.
std::string Utf16BigEndianToUtf8(const std::uint8_t* content, std::size_t length) {
  std::u16string units(length / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Bytes 0x00 0x41 give u'A'; a 5-byte value yields two units and its last byte is ignored.
    units[i] = static_cast<char16_t>(content[2 * i] << 8 | content[2 * i + 1]);
  }
  return Utf16ToUtf8(units);
}

}  // namespace

std::string DecodeNameValue(std::uint8_t tag, const std::uint8_t* content, std::size_t length) {
  switch (tag) {
    case kTagUtf8String:
    case kTagPrintableString:
    case kTagT61String:
      return std::string(reinterpret_cast<const char*>(content), length);
    case kTagBmpString:
      return Utf16BigEndianToUtf8(content, length);
    default:
      return {};
  }
}

std::uint32_t SignInfoCollecter::OnElement(int depth, std::uint8_t tag, std::size_t length,
                                           const std::uint8_t* content, std::size_t elementLength,
                                           const std::uint8_t* elementStart) {
  if (walkState_ == 0) {
    if (depth != kDepthContentType) return 0;
    // Anything other than the signedData OID as the first depth-1 element ends the walk, with the
    // stop flag joined to kNotSignedData as its result code.
    if (!IsOid(tag, content, length, kSignedDataOid)) return kAsn1Stop | kNotSignedData;
    walkState_ = kStateSeenSignedData;
    return 0;
  }
  if (walkState_ >= kStateDone) return kAsn1Stop;
  // Depth 3 is checked before the state dispatch, so every SignedData field advances walkState_,
  // including the one that opens the signerInfos.
  if (depth == kDepthSignedDataField) return OnSignedDataField();
  if (walkState_ == kStateInCertificates)
    return OnCertificates(depth, tag, length, content, elementLength, elementStart);
  if (walkState_ == kStateInSignerInfos) return OnSignerInfos(depth, content, length);
  return 0;
}

std::uint32_t SignInfoCollecter::OnSignedDataField() {
  // version, digestAlgorithms and contentInfo are not needed.
  if (walkState_ < kStateBeforeCertificates) {
    ++walkState_;
    return kAsn1SkipChildren;
  }
  // Trace from state 1: version, digestAlgorithms and contentInfo move it to 4 with their children
  // skipped. The fourth field raises it to 5 and its children are walked as certificates. The
  // fifth raises it to 6 for signerInfos, and a sixth reaches 7 and stops the walk.
  ++walkState_;
  return walkState_ >= kStateDone ? kAsn1Stop : 0;
}

std::uint32_t SignInfoCollecter::OnCertificates(int depth, std::uint8_t tag, std::size_t length,
                                                const std::uint8_t* content,
                                                std::size_t elementLength,
                                                const std::uint8_t* elementStart) {
  if (depth == kDepthCertificate) {
    CollectedCertificate& certificate = certificates_.emplace_back();
    // The hash covers the whole encoded element, tag and length bytes included, because
    // elementStart and elementLength span all of it.
    certificate.thumbprint = LowerHex(Sha1Of(std::span(elementStart, elementLength)));
    certificateField_ = 0;
    certificatePart_ = 0;
    nameValueNext_ = false;
    return 0;
  }
  // Deeper elements that arrive before any certificate has been opened are ignored.
  if (certificates_.empty()) return 0;
  CollectedCertificate& certificate = certificates_.back();

  if (depth == kDepthCertificatePart) {
    // Only the TBSCertificate holds names; the signature parts need no visit.
    return ++certificatePart_ == 1 ? 0 : kAsn1SkipChildren;
  }
  if (depth == kDepthTbsField) {
    ++certificateField_;
    // A version 1 certificate has no version field: its first field is
    // already the serial number.
    if (certificateField_ == 1 && tag != kTagCertificateVersion) ++certificateField_;
    nameValueNext_ = false;
    if (certificateField_ == kFieldSerial) certificate.serialBlob = Copy(content, length);
    // Only content bytes are kept, so these compare equal to the SignerInfo's issuer and serial,
    // which are copied the same way.
    if (certificateField_ == kFieldIssuer) certificate.issuerBlob = Copy(content, length);
    const bool isName = certificateField_ == kFieldIssuer || certificateField_ == kFieldSubject;
    return isName ? 0 : kAsn1SkipChildren;
  }
  if (depth == kDepthNamePart &&
      (certificateField_ == kFieldIssuer || certificateField_ == kFieldSubject)) {
    return OnNameElement(tag, length, content);
  }
  return 0;
}

std::uint32_t SignInfoCollecter::OnNameElement(std::uint8_t tag, std::size_t length,
                                               const std::uint8_t* content) {
  if (nameValueNext_) {
    nameValueNext_ = false;
    std::string text = DecodeNameValue(tag, content, length);
    // A value of an undecodable type leaves any earlier name in place.
    if (text.empty()) return 0;
    CollectedCertificate& certificate = certificates_.back();
    // The last CN or OU of the name is the one that counts.
    (certificateField_ == kFieldIssuer ? certificate.issuerName : certificate.subjectName) =
        std::move(text);
    return 0;
  }
  // Types and values alternate under each attribute, so a match here marks the very next depth-9
  // element as the value.
  nameValueNext_ = IsOid(tag, content, length, kCommonNameOid) ||
                   IsOid(tag, content, length, kOrganizationalUnitOid);
  return 0;
}

std::uint32_t SignInfoCollecter::OnSignerInfos(int depth, const std::uint8_t* content,
                                               std::size_t length) {
  if (depth == kDepthSignerInfo) {
    // Only the first SignerInfo names the signer.
    if (++signerInfos_ > 1) return kAsn1Stop;
    return 0;
  }
  if (depth == kDepthSignerInfoField) {
    // version, then issuerAndSerialNumber; the rest is not needed.
    return ++signerInfoField_ == kSignerInfoIssuerAndSerial ? 0 : kAsn1SkipChildren;
  }
  if (depth == kDepthSignerIdField && signerInfoField_ == kSignerInfoIssuerAndSerial) {
    // Inside issuerAndSerialNumber the first child is the issuer Name and the second the serial
    // INTEGER. Their children are skipped because only the content bytes are kept.
    ++signerFields_;
    if (signerFields_ == 1) signerIssuer_ = Copy(content, length);
    if (signerFields_ == 2) signerSerial_ = Copy(content, length);
    return kAsn1SkipChildren;
  }
  return 0;
}

}  // namespace orvane
