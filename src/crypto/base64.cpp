/*
 * Converts bytes to Base64 text and back, with one encoder and two decoders. The encoder reads
 * whole 3-byte groups through a table of character pairs, then writes the padded tail. Both
 * decoders first try a group of four characters through kPlacedSextets, which rejects the group in
 * one test. The forgiving decoder then falls back to one character at a time, while the strict one
 * accepts only a padded group. Each public function catches std::bad_alloc from its worker and
 * returns an empty result.
 */
#include "crypto/base64.h"

#include <array>
#include <cstring>
#include <new>

namespace orvane {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

// Two output characters for every 12-bit half of a 3-byte group, so a group
// costs two look-ups instead of four.
constexpr auto kCharacterPairs = [] {
  // There are 4096 entries, one for every 12-bit value; pair v holds the characters for its top
  // and bottom six bits.
  std::array<char, 2 * 4096> pairs{};
  for (unsigned v = 0; v < 4096; ++v) {
    pairs[2 * v] = kAlphabet[v >> 6];
    pairs[2 * v + 1] = kAlphabet[v & 63];
  }
  return pairs;
}();

// What a text character means to the decoders.
constexpr std::uint8_t kSkipped = 64;  // white space the forgiving decoder passes over
constexpr std::uint8_t kPadding = 65;
constexpr std::uint8_t kInvalid = 66;

constexpr auto kSextets = [] {
  std::array<std::uint8_t, 256> sextets{};
  // Filled with kInvalid first, so any byte not set below, including every byte above 127, is
  // rejected.
  sextets.fill(kInvalid);
  for (unsigned v = 0; v < 64; ++v)
    sextets[static_cast<unsigned char>(kAlphabet[v])] = static_cast<std::uint8_t>(v);
  for (const char c : {' ', '\t', '\r', '\n'}) sextets[static_cast<unsigned char>(c)] = kSkipped;
  sextets[static_cast<unsigned char>(kPad)] = kPadding;
  return sextets;
}();

// Each character's six bits already shifted to their place in a 24-bit group;
// anything but an alphabet character sets bit 24, so one test after ORing
// four look-ups tells whether the whole group is plain data.
constexpr std::uint32_t kNotData = 1u << 24;

constexpr auto kPlacedSextets = [] {
  std::array<std::array<std::uint32_t, 256>, 4> placed{};
  for (unsigned position = 0; position < 4; ++position) {
    for (unsigned c = 0; c < 256; ++c) {
      const std::uint8_t v = kSextets[c];
      // Position 0 shifts by 18 and position 3 by 0, so four data characters ORed together make
      // the 24-bit group, always below kNotData.
      placed[position][c] = v < 64 ? std::uint32_t{v} << (18 - 6 * position) : kNotData;
    }
  }
  return placed;
}();

unsigned char At(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

std::uint32_t DataGroup(std::string_view text, std::size_t i) {
  return kPlacedSextets[0][At(text, i)] | kPlacedSextets[1][At(text, i + 1)] |
         kPlacedSextets[2][At(text, i + 2)] | kPlacedSextets[3][At(text, i + 3)];
}

void PutGroup(std::uint32_t group, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(group >> 16);
  out[1] = static_cast<std::uint8_t>(group >> 8);
  out[2] = static_cast<std::uint8_t>(group);
}

std::string EncodeOrThrow(std::span<const std::uint8_t> bytes) {
  // Four characters for each started 3-byte group: 5 bytes give 8 characters, and empty input
  // gives an empty string.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const std::uint8_t* in = bytes.data();
  char* out = text.data();
  const std::size_t wholeGroups = bytes.size() / 3;
  for (std::size_t g = 0; g < wholeGroups; ++g, in += 3, out += 4) {
    const std::uint32_t group = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    // The top 12 bits pick the first two characters; the index is doubled because each pair takes
    // two adjacent chars.
    std::memcpy(out, &kCharacterPairs[2 * (group >> 12)], 2);
    std::memcpy(out + 2, &kCharacterPairs[2 * (group & 0xfff)], 2);
  }
  // Here in points at the 0 to 2 leftover bytes. One byte gives two characters and "==", two give
  // three and "=", and the unused low bits are zero.
  switch (bytes.size() % 3) {
    case 1:
      out[0] = kAlphabet[in[0] >> 2];
      out[1] = kAlphabet[(in[0] & 0x03) << 4];
      out[2] = kPad;
      out[3] = kPad;
      break;
    case 2:
      out[0] = kAlphabet[in[0] >> 2];
      out[1] = kAlphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)];
      out[2] = kAlphabet[(in[1] & 0x0f) << 2];
      out[3] = kPad;
      break;
    default:
      break;
  }
  return text;
}

// The forgiving decoder: a fast path over whole groups of plain data, and a
// character-by-character path for white space, padding and errors.
std::vector<std::uint8_t> DecodeOrThrow(std::string_view text) {
  // Room for three bytes per whole four characters, plus three for a partial group; the vector is
  // shrunk to what was written.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  std::uint32_t group = 0;
  unsigned count = 0;  // sextets in group
  std::size_t i = 0;
  while (i < text.size()) {
    // The fast path is tried only at a group boundary. If any of the four characters is not data,
    // the character at i goes through the slow path instead.
    if (count == 0 && text.size() - i >= 4) {
      const std::uint32_t whole = DataGroup(text, i);
      if (whole < kNotData) {
        PutGroup(whole, out);
        out += 3;
        i += 4;
        continue;
      }
    }
    const std::uint8_t v = kSextets[At(text, i)];
    // Padding stops the loop without advancing i, so the loop below counts it and rejects anything
    // after it except white space.
    if (v == kPadding) break;
    if (v == kInvalid) return {};
    ++i;
    if (v == kSkipped) continue;
    group = (group << 6) | v;
    if (++count == 4) {
      PutGroup(group, out);
      out += 3;
      group = 0;
      count = 0;
    }
  }
  unsigned padding = 0;
  for (; i < text.size(); ++i) {
    const std::uint8_t v = kSextets[At(text, i)];
    if (v == kPadding) {
      ++padding;
    } else if (v != kSkipped) {
      return {};
    }
  }
  // count is the sextets left over. Two give one byte from the top 8 of 12 bits, three give two
  // bytes from 18 bits, and a lone one is rejected. Padding is allowed only as none or the exact
  // amount the group lacks.
  switch (count) {
    case 0:
      if (padding != 0) return {};
      break;
    case 2:
      if (padding != 0 && padding != 2) return {};
      *out++ = static_cast<std::uint8_t>(group >> 4);
      break;
    case 3:
      if (padding > 1) return {};
      *out++ = static_cast<std::uint8_t>(group >> 10);
      *out++ = static_cast<std::uint8_t>(group >> 2);
      break;
    default:
      return {};
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

std::vector<std::uint8_t> DecodeStrictOrThrow(std::string_view text) {
  // Only here does empty text get rejected explicitly.
  if (text.empty() || text.size() % 4 != 0) return {};
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  std::uint8_t* out = bytes.data();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const std::uint32_t whole = DataGroup(text, i);
    if (whole < kNotData) {
      PutGroup(whole, out);
      out += 3;
      continue;
    }
    const std::uint8_t v0 = kSextets[At(text, i)];
    const std::uint8_t v1 = kSextets[At(text, i + 1)];
    const std::uint8_t v2 = kSextets[At(text, i + 2)];
    const std::uint8_t v3 = kSextets[At(text, i + 3)];
    // A group that is not plain data is accepted only as two data characters, then data or "=",
    // then "=".
    if (v0 >= 64 || v1 >= 64 || v3 != kPadding) return {};
    if (v2 < 64) {
      *out++ = static_cast<std::uint8_t>((v0 << 2) | (v1 >> 4));
      *out++ = static_cast<std::uint8_t>((v1 << 4) | (v2 >> 2));
    } else if (v2 == kPadding) {
      *out++ = static_cast<std::uint8_t>((v0 << 2) | (v1 >> 4));
    } else {
      return {};
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

}  // namespace

// Running out of memory is a result like any other here: an empty one.
std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  try {
    return EncodeOrThrow(bytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  try {
    return DecodeOrThrow(text);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::vector<std::uint8_t> Base64DecodeStrict(std::string_view text) {
  try {
    return DecodeStrictOrThrow(text);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace orvane
