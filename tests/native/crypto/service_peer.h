// The web service's side of the encrypted exchange, done with OpenSSL: it
// opens what the program sealed, seals for the program with the private
// key, and runs AES-128-CBC as a reader independent of ours.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/base64.h"
#include "native/crypto/openssl_peer.h"
#include "native/crypto/test_bytes.h"
#include "support/text_pieces.h"

namespace orvane::test {

using Bytes = std::vector<std::uint8_t>;

// Opens every piece of a sealed text with the private key; empty when any
// piece does not open.
inline Bytes OpenSealed(EVP_PKEY* pair, const std::string& text) {
  Bytes plaintext;
  for (const std::string& piece : Split(text, "|&|")) {
    const Bytes data = PrivateDecrypt(pair, Base64DecodeStrict(piece));
    if (data.empty()) return {};
    plaintext.insert(plaintext.end(), data.begin(), data.end());
  }
  return plaintext;
}

// What the service sends the program: chunks of up to k - 11 bytes, each
// formatted as a type-1 block with the private key, in Base64, joined.
inline std::string SealForProgram(EVP_PKEY* pair, std::string_view bundle) {
  const std::size_t chunk = static_cast<std::size_t>(EVP_PKEY_get_size(pair)) - 11;
  std::string text;
  for (std::size_t offset = 0; offset < bundle.size(); offset += chunk) {
    const std::string_view part = bundle.substr(offset, chunk);
    if (offset != 0) text += "|&|";
    text += Base64Encode(PrivateSign(pair, Bytes(part.begin(), part.end())));
  }
  return text;
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// AES-128-CBC by OpenSSL, with PKCS#7 padding or none. Empty when OpenSSL
// refuses (for one, padding that does not check out).
inline Bytes OpenSslAesCbc(bool encrypt, bool padding, const Bytes& key, const Bytes& iv,
                           const Bytes& in) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  Bytes out(in.size() + 32);
  int length = 0;
  int last = 0;
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1 ||
      EVP_CipherUpdate(context.get(), out.data(), &length, in.data(), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out.data() + length, &last) != 1) {
    return {};
  }
  out.resize(static_cast<std::size_t>(length + last));
  return out;
}

inline std::string BundleOf(const Bytes& key, const Bytes& iv) {
  return "{\"key\":\"" + Base64Encode(key) + "\", \"iv\":\"" + Base64Encode(iv) + "\"}";
}

}  // namespace orvane::test
