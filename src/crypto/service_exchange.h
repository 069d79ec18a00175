// The program's half of the page's encrypted exchange with the maker's web
// service: data for the service goes under a fresh AES-128 key and IV that
// are sealed with the service's RSA key; data from the service comes with a
// key and IV the service formatted with its private key.
//
// All texts here are Base64 (the page's plaintext, q, the result) or the
// chunked sealed form (skey), as bytes the caller has already narrowed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "crypto/rsa.h"

namespace orvane {

// Between the Base64 blocks of a sealed key bundle.
inline constexpr char kSealedKeySeparator[] = "|&|";

// A sealed bundle is about 64 bytes, one 344-character block under a
// 2048-bit key. Longer sealed text than this is refused unopened, so that
// the page cannot keep the window's thread busy with public-key work.
inline constexpr std::size_t kMaxSealedKeyChars = 16 * 1024;

// Makes a key and IV from the system's random source, seals their bundle
// for serviceKey into skey, and returns the Base64 of the bytes plaintext
// decodes to, padded (PKCS#7) and encrypted (AES-128-CBC). Empty plaintext
// returns empty text with skey set; plaintext that does not decode is
// encrypted as zero bytes. Both are empty when sealing fails.
std::string EncryptForService(const RsaPublicKey& serviceKey, std::string_view plaintext,
                              std::string& skey);

// Opens skey with serviceKey, decrypts the bytes q decodes to, drops as many
// bytes from the end as the last one says (all of them kept when it says
// more than there are), and returns their Base64. Empty on any failure,
// including a key or IV other than 16 bytes and data that is not whole
// 16-byte blocks.
std::string DecryptFromService(const RsaPublicKey& serviceKey, std::string_view skey,
                               std::string_view q);

}  // namespace orvane
