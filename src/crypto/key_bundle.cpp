/*
 * Writes and reads the JSON key bundle of an exchange's AES key and IV. Writing Base64-encodes
 * both and joins them into fixed text. Reading scans the object's top-level members and takes
 * "key" and "iv" by decoded name. It accepts each only if its string decodes to exactly 16 bytes.
 * Decoded text, Base64 text and decoded bytes are all wiped before they are freed.
 */
#include "crypto/key_bundle.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/json_scan.h"
#include "crypto/base64.h"
#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

// A bundle is one flat object; anything nested deeper is not one.
constexpr int kMaxBundleNesting = 4;

// A std::string that held key material, wiped when it goes.
class WipedText {
 public:
  WipedText() = default;
  WipedText(const WipedText&) = delete;
  WipedText& operator=(const WipedText&) = delete;
  // Wipes the whole capacity, not just the size, since a shorter assignment leaves earlier bytes
  // past the end.
  ~WipedText() { SecureWipe(text.data(), text.capacity()); }

  std::string text;
};

void Append(SecureBytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

bool DecodeMember(std::string_view bundle, const JsonMember* member, ExchangeKey& out) {
  if (!member || member->value.kind != JsonKind::kString) return false;
  WipedText base64;
  DecodeJsonString(bundle.substr(member->value.begin, member->value.length), base64.text);
  std::vector<std::uint8_t> bytes = Base64Decode(base64.text);
  // Any other length, zero included, is refused, and the decoded bytes are wiped either way.
  const bool whole = bytes.size() == out.size();
  if (whole) std::copy(bytes.begin(), bytes.end(), out.begin());
  SecureWipe(bytes.data(), bytes.size());
  return whole;
}

bool ReadOrThrow(std::string_view bundle, ExchangeKey& key, ExchangeKey& iv) {
  std::vector<JsonMember> members;
  if (!ScanJsonObject(bundle, kMaxBundleNesting, members)) return false;
  const JsonMember* keyMember = nullptr;
  const JsonMember* ivMember = nullptr;
  std::string name;
  for (const JsonMember& member : members) {
    DecodeJsonString(bundle.substr(member.key.begin, member.key.length), name);
    // A later member overwrites an earlier one, so of duplicate names the last one counts.
    if (name == "key") keyMember = &member;
    if (name == "iv") ivMember = &member;
  }
  return DecodeMember(bundle, keyMember, key) && DecodeMember(bundle, ivMember, iv);
}

}  // namespace

SecureBytes FormatKeyBundle(const ExchangeKey& key, const ExchangeKey& iv) {
  SecureBytes bundle;
  WipedText keyText;
  WipedText ivText;
  try {
    keyText.text = Base64Encode(key);
    ivText.text = Base64Encode(iv);
    if (keyText.text.empty() || ivText.text.empty()) return {};
    // 32 covers the 19 fixed characters written around the two texts.
    bundle.reserve(32 + keyText.text.size() + ivText.text.size());
    Append(bundle, "{\"key\":\"");
    Append(bundle, keyText.text);
    Append(bundle, "\", \"iv\":\"");
    Append(bundle, ivText.text);
    Append(bundle, "\"}");
  } catch (const std::bad_alloc&) {
    bundle.clear();
  }
  return bundle;
}

bool ReadKeyBundle(std::span<const std::uint8_t> bundle, ExchangeKey& key, ExchangeKey& iv) {
  const std::string_view text(reinterpret_cast<const char*>(bundle.data()), bundle.size());
  bool read = false;
  try {
    read = ReadOrThrow(text, key, iv);
  } catch (const std::bad_alloc&) {
    read = false;
  }
  if (!read) {
    // The key may already be filled when the iv fails, so both are wiped on any failure.
    SecureWipe(std::span(key));
    SecureWipe(std::span(iv));
  }
  return read;
}

}  // namespace orvane
