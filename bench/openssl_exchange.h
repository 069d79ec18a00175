// OpenSSL's side of the exchange with the web service, shared by the
// benchmarks that measure ours beside it: Base64 both ways, a 2048-bit key
// pair standing for the service's, and what the service sends to Decrypt.
#pragma once

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <json/json.h>
#include <unistd.h>

#include "crypto/rsa.h"

namespace orvane::bench {

using Bytes = std::vector<std::uint8_t>;

// OpenSSL's CPU mask with AES-NI off, so that its AES is software like ours.
constexpr char kMaskAesNi[] = "~0x200000000000000:~0";

// OpenSSL reads its CPU mask once, when loaded: without one set, the program
// starts itself again with AES-NI masked. Returns only when a mask is set
// (false when the restart failed).
inline bool EnsureOpenSslMask(char** argv) {
  if (std::getenv("OPENSSL_ia32cap") != nullptr) return true;
  setenv("OPENSSL_ia32cap", kMaskAesNi, 1);
  execv("/proc/self/exe", argv);
  std::perror("restarting with OPENSSL_ia32cap");
  return false;
}

inline Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 engine(seed);
  Bytes bytes(size);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

inline std::string OpenSslBase64(const std::uint8_t* bytes, std::size_t size) {
  std::string text(4 * ((size + 2) / 3) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size))));
  return text;
}

// EVP_DecodeBlock counts the padding's bytes too; they are taken off here.
inline Bytes OpenSslUnbase64(const std::string& text) {
  Bytes bytes(text.size() / 4 * 3 + 3);
  const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  bytes.resize(decoded < 0 ? 0 : static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

// The service's key pair, and its public half in our form.
struct ServiceKeyPair {
  EVP_PKEY* pair = nullptr;
  RsaPublicKey key;
};

inline ServiceKeyPair MakeServiceKeyPair() {
  ServiceKeyPair s;
  EVP_PKEY_CTX* generator = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY_keygen_init(generator);
  EVP_PKEY_CTX_set_rsa_keygen_bits(generator, 2048);
  EVP_PKEY_generate(generator, &s.pair);
  EVP_PKEY_CTX_free(generator);
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  EVP_PKEY_get_bn_param(s.pair, OSSL_PKEY_PARAM_RSA_N, &n);
  EVP_PKEY_get_bn_param(s.pair, OSSL_PKEY_PARAM_RSA_E, &e);
  s.key.bits = static_cast<std::uint16_t>(BN_num_bits(n));
  BN_bn2binpad(n, s.key.modulus.data(), static_cast<int>(s.key.modulus.size()));
  BN_bn2binpad(e, s.key.exponent.data(), static_cast<int>(s.key.exponent.size()));
  BN_free(n);
  BN_free(e);
  return s;
}

// What the page hands over for `size` bytes: the plaintext Encrypt takes,
// and the service's answer Decrypt takes (a key bundle formatted as a type-1
// block with the private key, and the same bytes under that key).
struct ExchangeData {
  std::string plaintext;
  std::string skey;
  std::string q;
};

inline ExchangeData MakeExchangeData(EVP_PKEY* pair, std::size_t size) {
  ExchangeData data;
  const Bytes plain = RandomBytes(size, 7);
  data.plaintext = OpenSslBase64(plain.data(), plain.size());
  const Bytes key = RandomBytes(16, 8);
  const Bytes iv = RandomBytes(16, 9);
  const std::string bundle = "{\"key\":\"" + OpenSslBase64(key.data(), 16) + "\", \"iv\":\"" +
                             OpenSslBase64(iv.data(), 16) + "\"}";
  EVP_PKEY_CTX* signer = EVP_PKEY_CTX_new(pair, nullptr);
  EVP_PKEY_sign_init(signer);
  EVP_PKEY_CTX_set_rsa_padding(signer, RSA_PKCS1_PADDING);
  Bytes block(256);
  std::size_t blockSize = block.size();
  EVP_PKEY_sign(signer, block.data(), &blockSize, reinterpret_cast<const unsigned char*>(bundle.data()),
                bundle.size());
  EVP_PKEY_CTX_free(signer);
  data.skey = OpenSslBase64(block.data(), blockSize);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  Bytes cipher(size + 16);
  int length = 0;
  int last = 0;
  EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
  EVP_EncryptUpdate(context, cipher.data(), &length, plain.data(), static_cast<int>(size));
  EVP_EncryptFinal_ex(context, cipher.data() + length, &last);
  EVP_CIPHER_CTX_free(context);
  data.q = OpenSslBase64(cipher.data(), static_cast<std::size_t>(length + last));
  return data;
}

}  // namespace orvane::bench
