// Sealed keys come from the page and from the campaign document: any text
// must open or fail cleanly. With the exponent 1 the public operation leaves
// a block as it is, so the fuzzer can reach the block checks behind it;
// other exponents run the arithmetic on whatever arrives.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "crypto/base64.h"
#include "crypto/crypto_error.h"
#include "crypto/rsa.h"
#include "crypto/rsa_chunked.h"
#include "crypto/secure_bytes.h"

namespace {

// An odd modulus of the given size: any will do for opening, as nothing
// here needs the private half.
orvane::RsaPublicKey MakeKey(std::size_t bytes, std::uint32_t exponent) {
  orvane::RsaPublicKey key;
  key.bits = static_cast<std::uint16_t>(8 * bytes);
  const std::size_t start = key.modulus.size() - bytes;
  for (std::size_t i = start; i < key.modulus.size(); ++i) {
    key.modulus[i] = static_cast<std::uint8_t>(0x5b + 37 * i);
  }
  key.modulus[start] = 0xc3;
  key.modulus.back() |= 1;
  for (int i = 0; i < 4; ++i) {
    key.exponent[key.exponent.size() - 1 - static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(exponent >> (8 * i));
  }
  return key;
}

const orvane::RsaPublicKey kKeys[] = {MakeKey(256, 1), MakeKey(256, 65537), MakeKey(64, 1),
                                      MakeKey(12, 1),  MakeKey(255, 3),     MakeKey(100, 65537)};
constexpr std::string_view kSeparators[] = {"|&|", ",", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const orvane::RsaPublicKey& key = kKeys[data[0] % std::size(kKeys)];
  const std::string_view separator = kSeparators[(data[0] / 8) % std::size(kSeparators)];
  const bool blocks = (data[1] & 1) != 0;
  const std::span<const std::uint8_t> rest(data + 2, size - 2);

  std::string text;
  if (blocks) {
    // The rest as blocks of the modulus size, each sealed in Base64 form.
    const std::size_t k = orvane::RsaModulusBytes(key);
    for (std::size_t offset = 0; offset < rest.size(); offset += k) {
      if (offset != 0) text += separator;
      text += orvane::Base64Encode(rest.subspan(offset, std::min(k, rest.size() - offset)));
    }
  } else {
    text.assign(reinterpret_cast<const char*>(rest.data()), rest.size());
  }

  orvane::SecureBytes plaintext;
  const int result = orvane::RsaDecryptChunked(key, text, separator, plaintext);
  if (result != orvane::kCryptoOk && !plaintext.empty()) __builtin_trap();
  // A piece gives at most its Base64 length less the padding's worth.
  if (plaintext.size() * 4 > text.size() * 3) __builtin_trap();
  return 0;
}
