/*
 * Turns bytes into the chunked sealed text and back. RsaEncryptChunked checks the key, then
 * EncryptChunks steps through the plaintext by the key's capacity, sealing and Base64-encoding
 * each chunk. RsaDecryptChunked checks the key, then DecryptPieces splits the text at the
 * separator, and OpenPiece decodes, opens and appends each piece. Both public functions clear
 * their output first. They turn std::bad_alloc into kCryptoChunkError and clear the output again
 * on any failure, so a caller never sees a partial result.
 */
#include "crypto/rsa_chunked.h"

#include <algorithm>
#include <new>
#include <vector>

#include "crypto/base64.h"
#include "crypto/crypto_error.h"
#include "crypto/random_pool.h"

namespace orvane {
namespace {

int EncryptChunks(const RsaPublicKey& key, std::span<const std::uint8_t> plaintext,
                  std::string_view separator, std::string& text) {
  // RsaCheckKey runs before this and refuses moduli of 11 bytes or less, so this is at least 1 and
  // the loop always advances. For example, a 2048-bit key gives 256 - 11 = 245 bytes per chunk, so
  // 500 bytes become chunks of 245, 245 and 10.
  const std::size_t chunkBytes = RsaModulusBytes(key) - kPkcs1Overhead;
  std::vector<std::uint8_t> block;
  for (std::size_t offset = 0; offset < plaintext.size(); offset += chunkBytes) {
    const auto chunk = plaintext.subspan(offset, std::min(chunkBytes, plaintext.size() - offset));
    // A fresh pool for every chunk, so no two chunks share padding.
    RandomPool pool;
    if (!pool.Seed()) return kCryptoNeedRandom;
    if (const int result = RsaPublicEncrypt(key, chunk, pool, block); result != kCryptoOk) {
      return result;
    }
    const std::string encoded = Base64Encode(block);
    if (encoded.empty()) return kCryptoChunkError;
    // The separator goes before every chunk except the first, so none trails the last.
    if (offset != 0) text += separator;
    text += encoded;
  }
  return kCryptoOk;
}

int OpenPiece(const RsaPublicKey& key, std::string_view piece, SecureBytes& plaintext) {
  SecureBytes data;
  if (const int result = RsaPublicDecrypt(key, Base64Decode(piece), data); result != kCryptoOk) {
    return result;
  }
  // Data is appended only after its piece opened, so plaintext keeps the order of the pieces in
  // text.
  plaintext.insert(plaintext.end(), data.begin(), data.end());
  return kCryptoOk;
}

int DecryptPieces(const RsaPublicKey& key, std::string_view text, std::string_view separator,
                  SecureBytes& plaintext) {
  // An empty separator would be found at start every time and start would never advance, so the
  // whole text is treated as one piece instead.
  if (separator.empty()) return OpenPiece(key, text, plaintext);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    const bool last = end == std::string_view::npos;
    const std::string_view piece = text.substr(start, last ? std::string_view::npos : end - start);
    // For example, "A|&|B|&|" splits into "A", "B" and an empty last piece, which ends cleanly,
    // while "A|&||&|B" has an empty middle piece and fails.
    if (piece.empty()) return last ? kCryptoOk : kCryptoDataError;
    if (const int result = OpenPiece(key, piece, plaintext); result != kCryptoOk) return result;
    if (last) return kCryptoOk;
    start = end + separator.size();
  }
}

}  // namespace

int RsaEncryptChunked(const RsaPublicKey& key, std::span<const std::uint8_t> plaintext,
                      std::string_view separator, std::string& text) {
  text.clear();
  // Nothing to seal is an error rather than empty text, which is why the decrypt side can treat
  // empty text as malformed.
  if (plaintext.empty()) return kCryptoChunkError;
  if (const int result = RsaCheckKey(key); result != kCryptoOk) return result;
  int result = kCryptoChunkError;
  try {
    result = EncryptChunks(key, plaintext, separator, text);
  } catch (const std::bad_alloc&) {
    result = kCryptoChunkError;
  }
  if (result != kCryptoOk) text.clear();
  return result;
}

int RsaDecryptChunked(const RsaPublicKey& key, std::string_view text, std::string_view separator,
                      SecureBytes& plaintext) {
  plaintext.clear();
  if (const int result = RsaCheckKey(key); result != kCryptoOk) return result;
  // Sealing never produces empty text, so empty text holds nothing to open.
  if (text.empty()) return kCryptoDataError;
  int result = kCryptoChunkError;
  try {
    result = DecryptPieces(key, text, separator, plaintext);
  } catch (const std::bad_alloc&) {
    result = kCryptoChunkError;
  }
  if (result != kCryptoOk) plaintext.clear();
  return result;
}

}  // namespace orvane
