// OpenSSL as the reference the primitives are compared with, and as the
// holder of the private keys the program never has.
#pragma once

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "crypto/rsa.h"

namespace orvane::test {

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PkeyPointer = std::unique_ptr<EVP_PKEY, PkeyFree>;

struct PkeyContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using PkeyContextPointer = std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree>;

struct BignumFree {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
using BignumPointer = std::unique_ptr<BIGNUM, BignumFree>;

// A fresh RSA key pair of the given size and public exponent.
inline PkeyPointer GenerateRsaKey(unsigned bits, unsigned long exponent) {
  PkeyContextPointer context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  BignumPointer e(BN_new());
  EVP_PKEY* key = nullptr;
  if (!context || !e || BN_set_word(e.get(), exponent) != 1 ||
      EVP_PKEY_keygen_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), static_cast<int>(bits)) != 1 ||
      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context.get(), e.get()) != 1 ||
      EVP_PKEY_generate(context.get(), &key) != 1) {
    ADD_FAILURE() << "OpenSSL could not generate an RSA key of " << bits << " bits";
  }
  return PkeyPointer(key);
}

// A key pair made once per test program and kept, as making one takes a
// while.
inline EVP_PKEY* TestKeyPair(unsigned bits, unsigned long exponent = 65537) {
  static std::map<std::pair<unsigned, unsigned long>, PkeyPointer> keys;
  PkeyPointer& key = keys[{bits, exponent}];
  if (!key) key = GenerateRsaKey(bits, exponent);
  return key.get();
}

// The public half as the program stores it.
inline RsaPublicKey PublicKeyOf(EVP_PKEY* key) {
  RsaPublicKey publicKey;
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
      EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
    ADD_FAILURE() << "OpenSSL gave no modulus or exponent";
  } else {
    publicKey.bits = static_cast<std::uint16_t>(BN_num_bits(n));
    BN_bn2binpad(n, publicKey.modulus.data(), static_cast<int>(publicKey.modulus.size()));
    BN_bn2binpad(e, publicKey.exponent.data(), static_cast<int>(publicKey.exponent.size()));
  }
  BN_free(n);
  BN_free(e);
  return publicKey;
}

enum class PrivateOperation { kDecrypt, kSign };

// The private-key side: PKCS#1 v1.5 decryption or type-1 signature formatting
// of raw data (kSign), or the bare transformation (padding RSA_NO_PADDING).
// Empty when OpenSSL refuses.
inline std::vector<std::uint8_t> RunPrivate(EVP_PKEY* key, PrivateOperation operation, int padding,
                                            std::span<const std::uint8_t> in) {
  PkeyContextPointer context(EVP_PKEY_CTX_new(key, nullptr));
  if (!context) return {};
  const bool sign = operation == PrivateOperation::kSign;
  if ((sign ? EVP_PKEY_sign_init(context.get()) : EVP_PKEY_decrypt_init(context.get())) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), padding) != 1) {
    return {};
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
  std::size_t outSize = out.size();
  const int ok = sign ? EVP_PKEY_sign(context.get(), out.data(), &outSize, in.data(), in.size())
                      : EVP_PKEY_decrypt(context.get(), out.data(), &outSize, in.data(), in.size());
  if (ok != 1) return {};
  out.resize(outSize);
  return out;
}

inline std::vector<std::uint8_t> PrivateDecrypt(EVP_PKEY* key, std::span<const std::uint8_t> in) {
  return RunPrivate(key, PrivateOperation::kDecrypt, RSA_PKCS1_PADDING, in);
}

// What the web service sends: data formatted as a type-1 block and raised to
// the private exponent.
inline std::vector<std::uint8_t> PrivateSign(EVP_PKEY* key, std::span<const std::uint8_t> data) {
  return RunPrivate(key, PrivateOperation::kSign, RSA_PKCS1_PADDING, data);
}

// block^d mod n for a block of exactly the modulus bytes, below the modulus.
inline std::vector<std::uint8_t> PrivateRaw(EVP_PKEY* key, std::span<const std::uint8_t> block) {
  return RunPrivate(key, PrivateOperation::kDecrypt, RSA_NO_PADDING, block);
}

}  // namespace orvane::test
