// DER written by hand for tests: elements, then the shapes an Authenticode
// signature is made of, small enough to reason about and to break on purpose.
// The certificates carry names, serial numbers and structure, not real keys
// or signatures: the subject check reads no more than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvane::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline Bytes ConcatAll(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The length octets in the shortest form.
inline Bytes DerLength(std::size_t length) {
  if (length < 0x80) return {static_cast<std::uint8_t>(length)};
  if (length <= 0xFF) return {0x81, static_cast<std::uint8_t>(length)};
  if (length <= 0xFFFF)
    return {0x82, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  return {0x83, static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
          static_cast<std::uint8_t>(length)};
}

inline Bytes Tlv(std::uint8_t tag, const Bytes& content) {
  return Concat({Bytes{tag}, DerLength(content.size()), content});
}

inline Bytes Seq(std::initializer_list<Bytes> parts) { return Tlv(0x30, Concat(parts)); }
inline Bytes SetOf(std::initializer_list<Bytes> parts) { return Tlv(0x31, Concat(parts)); }
inline Bytes Explicit(int number, std::initializer_list<Bytes> parts) {
  return Tlv(static_cast<std::uint8_t>(0xA0 + number), Concat(parts));
}
inline Bytes Oid(const Bytes& body) { return Tlv(0x06, body); }
inline Bytes Integer(const Bytes& body) { return Tlv(0x02, body); }
inline Bytes OctetString(const Bytes& body) { return Tlv(0x04, body); }
inline Bytes Null() { return {0x05, 0x00}; }
inline Bytes Text(std::uint8_t tag, const std::string& text) {
  return Tlv(tag, Bytes(text.begin(), text.end()));
}
inline Bytes Utf8(const std::string& text) { return Text(12, text); }
inline Bytes Printable(const std::string& text) { return Text(19, text); }
// UTF-16BE code units.
inline Bytes Bmp(const std::u16string& text) {
  Bytes body;
  for (const char16_t c : text) {
    body.push_back(static_cast<std::uint8_t>(c >> 8));
    body.push_back(static_cast<std::uint8_t>(c));
  }
  return Tlv(30, body);
}

inline const Bytes kOidCommonName = {0x55, 0x04, 0x03};
inline const Bytes kOidCountry = {0x55, 0x04, 0x06};
inline const Bytes kOidOrganization = {0x55, 0x04, 0x0A};
inline const Bytes kOidOrganizationalUnit = {0x55, 0x04, 0x0B};
inline const Bytes kOidSignedData = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02};
inline const Bytes kOidData = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01};
inline const Bytes kOidSha256 = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
inline const Bytes kOidRsa = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
inline const Bytes kOidSha256WithRsa = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x0B};
inline const Bytes kOidSpcIndirectData = {0x2B, 0x06, 0x01, 0x04, 0x01,
                                          0x82, 0x37, 0x02, 0x01, 0x04};

inline Bytes AlgorithmId(const Bytes& oid) { return Seq({Oid(oid), Null()}); }

// One attribute in an RDN of its own.
inline Bytes Rdn(const Bytes& type, const Bytes& value) { return SetOf({Seq({Oid(type), value})}); }
inline Bytes Cn(const std::string& text) { return Rdn(kOidCommonName, Utf8(text)); }
inline Bytes Ou(const std::string& text) { return Rdn(kOidOrganizationalUnit, Utf8(text)); }
inline Bytes Org(const std::string& text) { return Rdn(kOidOrganization, Utf8(text)); }
inline Bytes Country(const std::string& text) { return Rdn(kOidCountry, Printable(text)); }

// A Name from its RDNs, in order.
inline Bytes Name(std::initializer_list<Bytes> rdns) { return Seq(rdns); }
// The usual shape: a country, an organisation, then the CN.
inline Bytes CnName(const std::string& cn) { return Name({Country("CN"), Org(cn), Cn(cn)}); }

struct CertificateSpec {
  Bytes serial;
  Bytes issuer;   // a whole Name
  Bytes subject;  // a whole Name
  bool version1 = false;
};

inline Bytes TbsCertificate(const CertificateSpec& spec) {
  const Bytes validity = Seq({Tlv(0x17, Bytes(13, '0')), Tlv(0x17, Bytes(13, '9'))});
  const Bytes publicKey = Seq({AlgorithmId(kOidRsa), Tlv(0x03, {0x00, 0x30, 0x00})});
  const Bytes extensions =
      Explicit(3, {Seq({Seq({Oid({0x55, 0x1D, 0x13}), OctetString({0x30, 0x00})})})});
  if (spec.version1) {
    return Seq({Integer(spec.serial), AlgorithmId(kOidSha256WithRsa), spec.issuer, validity,
                spec.subject, publicKey});
  }
  return Seq({Explicit(0, {Integer({0x02})}), Integer(spec.serial), AlgorithmId(kOidSha256WithRsa),
              spec.issuer, validity, spec.subject, publicKey, extensions});
}

inline Bytes Certificate(const CertificateSpec& spec) {
  return Seq({TbsCertificate(spec), AlgorithmId(kOidSha256WithRsa), Tlv(0x03, {0x00, 0xAB, 0xCD})});
}

// A version 1 SignerInfo naming its certificate by issuer and serial number.
inline Bytes SignerInfo(const Bytes& issuer, const Bytes& serial) {
  return Seq({Integer({0x01}), Seq({issuer, Integer(serial)}), AlgorithmId(kOidSha256),
              Explicit(0, {Seq({Oid(kOidData), SetOf({OctetString({1, 2, 3})})})}),
              AlgorithmId(kOidRsa), OctetString({0xAA, 0xBB})});
}

// A version 3 SignerInfo naming its certificate by subject key identifier.
inline Bytes SignerInfoByKeyId() {
  return Seq({Integer({0x03}), Tlv(0x80, {0x01, 0x02, 0x03, 0x04}), AlgorithmId(kOidSha256),
              AlgorithmId(kOidRsa), OctetString({0xAA, 0xBB})});
}

// ContentInfo { signedData, [0] SignedData { 1, digests, content,
// [0] certificates, signerInfos } }.
inline Bytes SignedData(const std::vector<Bytes>& certificates,
                        const std::vector<Bytes>& signerInfos) {
  return Seq({Oid(kOidSignedData),
              Explicit(0, {Seq({Integer({0x01}), SetOf({AlgorithmId(kOidSha256)}),
                                Seq({Oid(kOidSpcIndirectData), Explicit(0, {Seq({})})}),
                                Tlv(0xA0, ConcatAll(certificates)),
                                Tlv(0x31, ConcatAll(signerInfos))})})});
}

// A WIN_CERTIFICATE entry holding pkcs7, padded to 8 bytes as signing tools
// do; dwLength counts header, block and padding.
inline Bytes WinCertificate(const Bytes& pkcs7, std::uint16_t revision = 0x0200,
                            std::uint16_t type = 2) {
  Bytes entry(8, 0);
  entry.insert(entry.end(), pkcs7.begin(), pkcs7.end());
  while (entry.size() % 8 != 0) entry.push_back(0);
  const auto length = static_cast<std::uint32_t>(entry.size());
  for (int i = 0; i < 4; ++i)
    entry[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
  entry[4] = static_cast<std::uint8_t>(revision);
  entry[5] = static_cast<std::uint8_t>(revision >> 8);
  entry[6] = static_cast<std::uint8_t>(type);
  entry[7] = static_cast<std::uint8_t>(type >> 8);
  return entry;
}

// levels constructed elements, each the only content of the one outside it,
// with definite lengths; built from the inside out in linear time.
inline Bytes NestedDefinite(std::size_t levels) {
  Bytes reversed;  // the encoding back to front
  for (std::size_t i = 0; i < levels; ++i) {
    const Bytes header = Concat({Bytes{0x30}, DerLength(reversed.size())});
    reversed.insert(reversed.end(), header.rbegin(), header.rend());
  }
  return Bytes(reversed.rbegin(), reversed.rend());
}

// levels constructed elements with indefinite lengths, each closed in turn.
inline Bytes NestedIndefinite(std::size_t levels) {
  Bytes bytes;
  for (std::size_t i = 0; i < levels; ++i) bytes.insert(bytes.end(), {0x30, 0x80});
  for (std::size_t i = 0; i < levels; ++i) bytes.insert(bytes.end(), {0x00, 0x00});
  return bytes;
}

}  // namespace orvane::test
