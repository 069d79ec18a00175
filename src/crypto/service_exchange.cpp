/*
 * Implements both directions of the service exchange. EncryptForService makes a random AES key and
 * IV, seals them with the RSA key in the chunked form, then pads and AES-CBC encrypts the decoded
 * plaintext and returns both texts. DecryptFromService works the other way, opening the sealed
 * bundle before decrypting. Each public function wraps a worker that returns empty text on
 * failure, and it turns std::bad_alloc into empty text. ExchangeSecret holds one call's key and IV
 * and wipes them in its destructor.
 */
#include "crypto/service_exchange.h"

#include <algorithm>
#include <new>
#include <vector>

#include "crypto/aes.h"
#include "crypto/base64.h"
#include "crypto/crypto_error.h"
#include "crypto/key_bundle.h"
#include "crypto/os_random.h"
#include "crypto/rsa_chunked.h"
#include "crypto/secure_bytes.h"
#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

// A key and an IV, wiped when they go.
struct ExchangeSecret {
  ExchangeSecret() = default;
  ExchangeSecret(const ExchangeSecret&) = delete;
  ExchangeSecret& operator=(const ExchangeSecret&) = delete;
  ~ExchangeSecret() {
    SecureWipe(std::span(key));
    SecureWipe(std::span(iv));
  }

  ExchangeKey key{};
  ExchangeKey iv{};
};

// Both straight from the system's random source: the key must not be
// guessable from anything the page or the clock tells.
bool MakeSecret(ExchangeSecret& secret) {
  return ReadOsRandom(secret.key) && ReadOsRandom(secret.iv);
}

std::string Seal(const RsaPublicKey& serviceKey, const ExchangeSecret& secret) {
  const SecureBytes bundle = FormatKeyBundle(secret.key, secret.iv);
  std::string skey;
  if (bundle.empty() ||
      RsaEncryptChunked(serviceKey, bundle, kSealedKeySeparator, skey) != kCryptoOk) {
    return {};
  }
  return skey;
}

std::string EncryptOrThrow(const RsaPublicKey& serviceKey, std::string_view plaintext,
                           std::string& skey) {
  ExchangeSecret secret;
  if (!MakeSecret(secret)) return {};
  skey = Seal(serviceKey, secret);
  // Sealing happens first, so with empty plaintext skey is still set while the returned ciphertext
  // is empty.
  if (skey.empty() || plaintext.empty()) return {};

  std::vector<std::uint8_t> data = Base64Decode(plaintext);
  // 1 to 16 bytes of padding, each holding how many were added.
  const std::size_t padding = kAesBlockBytes - data.size() % kAesBlockBytes;
  SecureBytes block(data.size() + padding, static_cast<std::uint8_t>(padding));
  std::copy(data.begin(), data.end(), block.begin());
  SecureWipe(data.data(), data.size());

  AesContext context;
  if (AesSetKey(context, secret.key, 128) != 0) return {};
  // AesCbcEncrypt gets a copy of the IV as its chain, and the copy is wiped afterwards, so
  // whatever happens to the chain leaves secret.iv untouched.
  ExchangeKey chain = secret.iv;
  // The same buffer is passed as input and output, so the block is encrypted in place.
  const bool encrypted = AesCbcEncrypt(context, chain, block, block);
  SecureWipe(std::span(chain));
  return encrypted ? Base64Encode(block) : std::string();
}

std::string DecryptOrThrow(const RsaPublicKey& serviceKey, std::string_view skey,
                           std::string_view q) {
  // The length limit is checked before any RSA work, so oversized sealed text costs only this
  // comparison.
  if (skey.size() > kMaxSealedKeyChars) return {};
  std::vector<std::uint8_t> ciphertext = Base64Decode(q);
  // This is checked before skey is opened, so bad ciphertext never costs a public-key operation. A
  // non-empty multiple of 16 also guarantees that data.back() below exists.
  if (ciphertext.empty() || ciphertext.size() % kAesBlockBytes != 0) return {};

  SecureBytes bundle;
  if (RsaDecryptChunked(serviceKey, skey, kSealedKeySeparator, bundle) != kCryptoOk) return {};
  ExchangeSecret secret;
  if (!ReadKeyBundle(bundle, secret.key, secret.iv)) return {};

  AesContext context;
  if (AesSetKey(context, secret.key, 128) != 0) return {};
  SecureBytes data(ciphertext.size());
  if (!AesCbcDecrypt(context, secret.iv, ciphertext, data)) return {};

  // The padding goes by its last byte alone, as the service's peers have
  // always read it.
  const std::size_t padding = data.back();
  // For example, 32 bytes ending in 0x05 keep 27, while a last byte of 0x40 exceeds 32, so all 32
  // bytes are kept.
  const std::size_t kept = padding <= data.size() ? data.size() - padding : data.size();
  return Base64Encode(std::span(data).first(kept));
}

}  // namespace

std::string EncryptForService(const RsaPublicKey& serviceKey, std::string_view plaintext,
                              std::string& skey) {
  skey.clear();
  std::string q;
  try {
    q = EncryptOrThrow(serviceKey, plaintext, skey);
  } catch (const std::bad_alloc&) {
    q.clear();
  }
  // An empty skey means sealing failed or never ran, and then no ciphertext is returned either.
  if (skey.empty()) q.clear();
  return q;
}

std::string DecryptFromService(const RsaPublicKey& serviceKey, std::string_view skey,
                               std::string_view q) {
  try {
    return DecryptOrThrow(serviceKey, skey, q);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace orvane
