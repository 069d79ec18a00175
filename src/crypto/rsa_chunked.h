// The text forms of RSA sealing that the web service exchanges: the data cut
// into chunks that fit the key, each one a Base64 block, joined by a
// separator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crypto/rsa.h"
#include "crypto/secure_bytes.h"

namespace orvane {

// Cuts plaintext into chunks of RsaModulusBytes(key) - 11 bytes (the last
// one shorter), seals each with RsaPublicEncrypt under a freshly seeded
// pool, and joins their Base64 with separator (none after the last). Returns
// kCryptoChunkError for empty plaintext or when memory runs out, otherwise
// the first failing chunk's code; text is empty on any failure.
int RsaEncryptChunked(const RsaPublicKey& key, std::span<const std::uint8_t> plaintext,
                      std::string_view separator, std::string& text);

// Splits text at every separator, Base64-decodes each piece and opens it
// with RsaPublicDecrypt, appending the data in order. An empty last piece (a
// separator at the very end) is skipped; any other empty piece, and empty
// text, is kCryptoDataError. An empty separator leaves text one piece. The
// first failing piece's code is returned, kCryptoChunkError when memory runs
// out; plaintext is empty on any failure.
int RsaDecryptChunked(const RsaPublicKey& key, std::string_view text, std::string_view separator,
                      SecureBytes& plaintext);

}  // namespace orvane
