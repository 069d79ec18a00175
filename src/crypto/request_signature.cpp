/*
 * Builds the request signature as upper-case hex of one MD5 over the joined texts.
 */
#include "crypto/request_signature.h"

#include <new>

#include "crypto/hex.h"
#include "crypto/md5.h"

namespace orvane {

std::string SignEncryptReply(std::string_view signdata, std::string_view skey, std::string_view q) {
  try {
    std::string signedText;
    // sizeof counts the salt's terminating zero, one byte more than is appended.
    signedText.reserve(signdata.size() + skey.size() + q.size() + sizeof(kSigningSalt));
    signedText.append(signdata).append(skey).append(q).append(kSigningSalt);
    return HexUpper(Md5(signedText));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace orvane
