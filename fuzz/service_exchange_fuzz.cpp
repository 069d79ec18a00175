// What the page hands to Decrypt: any skey and q must open or fail cleanly.
// Raw texts reach the Base64 and public-key checks; to get past them, the
// target also seals the fuzzer's bundle bytes, or a well-formed bundle of
// the fuzzer's key and IV, with the private half of a real key made at
// start-up, and then checks the result against OpenSSL's AES.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/base64.h"
#include "crypto/rsa.h"
#include "crypto/service_exchange.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Small enough that sealing every input stays quick; bundles longer than a
// chunk take several, as the service may send them.
constexpr int kKeyBits = 1024;

struct RealKey {
  EVP_PKEY* pair = nullptr;
  orvane::RsaPublicKey publicKey;

  RealKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(context, kKeyBits) != 1 ||
        EVP_PKEY_generate(context, &pair) != 1) {
      __builtin_trap();
    }
    EVP_PKEY_CTX_free(context);
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    if (EVP_PKEY_get_bn_param(pair, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
        EVP_PKEY_get_bn_param(pair, OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
      __builtin_trap();
    }
    publicKey.bits = static_cast<std::uint16_t>(BN_num_bits(n));
    BN_bn2binpad(n, publicKey.modulus.data(), static_cast<int>(publicKey.modulus.size()));
    BN_bn2binpad(e, publicKey.exponent.data(), static_cast<int>(publicKey.exponent.size()));
    BN_free(n);
    BN_free(e);
  }

  // The service's sealing: type-1 blocks of up to k - 11 bytes, joined.
  std::string Seal(std::span<const std::uint8_t> bundle) const {
    const std::size_t chunk = kKeyBits / 8 - 11;
    std::string text;
    for (std::size_t offset = 0; offset < bundle.size(); offset += chunk) {
      const auto part = bundle.subspan(offset, std::min(chunk, bundle.size() - offset));
      EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(pair, nullptr);
      Bytes block(kKeyBits / 8);
      std::size_t size = block.size();
      if (!context || EVP_PKEY_sign_init(context) != 1 ||
          EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) != 1 ||
          EVP_PKEY_sign(context, block.data(), &size, part.data(), part.size()) != 1) {
        __builtin_trap();
      }
      EVP_PKEY_CTX_free(context);
      if (offset != 0) text += orvane::kSealedKeySeparator;
      text += orvane::Base64Encode(block);
    }
    return text;
  }
};

const RealKey& Key() {
  static const RealKey key;
  return key;
}

// OpenSSL's AES-128-CBC without padding, then the last-byte rule.
Bytes Reference(const std::uint8_t* key, const std::uint8_t* iv, const Bytes& cipher) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  Bytes plain(cipher.size() + 16);
  int length = 0;
  int last = 0;
  if (!context || EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key, iv) != 1 ||
      EVP_CIPHER_CTX_set_padding(context, 0) != 1 ||
      EVP_DecryptUpdate(context, plain.data(), &length, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(context, plain.data() + length, &last) != 1) {
    __builtin_trap();
  }
  EVP_CIPHER_CTX_free(context);
  plain.resize(static_cast<std::size_t>(length + last));
  if (!plain.empty() && plain.back() <= plain.size()) plain.resize(plain.size() - plain.back());
  return plain;
}

std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const RealKey& key = Key();
  const unsigned mode = data[0] % 3;
  const std::size_t split = std::min<std::size_t>(size - 3, data[1] | (std::size_t{data[2]} << 8));
  const std::span<const std::uint8_t> first(data + 3, split);
  const std::span<const std::uint8_t> rest(data + 3 + split, size - 3 - split);

  if (mode == 0) {
    // Both texts as they come.
    const std::string result = orvane::DecryptFromService(key.publicKey, Text(first), Text(rest));
    if (!result.empty() && orvane::Base64Decode(result).size() * 4 > rest.size() * 3 + 4) __builtin_trap();
    return 0;
  }

  const std::string q = orvane::Base64Encode(rest);
  if (mode == 1) {
    // The fuzzer's bundle, sealed so that it opens.
    if (first.empty()) return 0;
    const std::string result = orvane::DecryptFromService(key.publicKey, key.Seal(first), q);
    if (orvane::Base64Decode(result).size() > rest.size()) __builtin_trap();
    return 0;
  }

  // A well-formed bundle of the fuzzer's key and IV: the result must be
  // OpenSSL's, or empty exactly when the data is not whole blocks.
  if (first.size() < 32) return 0;
  const std::string bundle = "{\"key\":\"" + orvane::Base64Encode(first.first(16)) + "\", \"iv\":\"" +
                             orvane::Base64Encode(first.subspan(16, 16)) + "\"}";
  const std::string result = orvane::DecryptFromService(
      key.publicKey, key.Seal(std::span(reinterpret_cast<const std::uint8_t*>(bundle.data()), bundle.size())), q);
  const Bytes cipher(rest.begin(), rest.end());
  if (cipher.empty() || cipher.size() % 16 != 0) {
    if (!result.empty()) __builtin_trap();
    return 0;
  }
  if (result != orvane::Base64Encode(Reference(first.data(), first.data() + 16, cipher))) __builtin_trap();
  return 0;
}
