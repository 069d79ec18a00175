#include "crypto/aes.h"

#include "base/byte_order.h"
#include "crypto/aes_tables.h"
#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

const auto& kSbox = kAesTables.sbox;
const auto& kInverseSbox = kAesTables.inverseSbox;
const auto& kTe0 = kAesTables.encrypt[0];
const auto& kTe1 = kAesTables.encrypt[1];
const auto& kTe2 = kAesTables.encrypt[2];
const auto& kTe3 = kAesTables.encrypt[3];
const auto& kTd0 = kAesTables.decrypt[0];
const auto& kTd1 = kAesTables.decrypt[1];
const auto& kTd2 = kAesTables.decrypt[2];
const auto& kTd3 = kAesTables.decrypt[3];

// The state as four big-endian column words.
struct State {
  std::uint32_t c0, c1, c2, c3;
};

inline State LoadState(const std::uint8_t* p) {
  return {ReadBig32(p), ReadBig32(p + 4), ReadBig32(p + 8), ReadBig32(p + 12)};
}

inline void StoreState(const State& s, std::uint8_t* p) {
  WriteBig32(p, s.c0);
  WriteBig32(p + 4, s.c1);
  WriteBig32(p + 8, s.c2);
  WriteBig32(p + 12, s.c3);
}

State Xor(const State& a, const State& b) {
  return {a.c0 ^ b.c0, a.c1 ^ b.c1, a.c2 ^ b.c2, a.c3 ^ b.c3};
}

State RoundKey(const std::uint32_t* k) { return {k[0], k[1], k[2], k[3]}; }

unsigned Row0(std::uint32_t w) { return w >> 24; }
unsigned Row1(std::uint32_t w) { return (w >> 16) & 0xff; }
unsigned Row2(std::uint32_t w) { return (w >> 8) & 0xff; }
unsigned Row3(std::uint32_t w) { return w & 0xff; }

// SubBytes, ShiftRows and MixColumns of one output column, through the
// combined tables: row r of column c comes from column c + r.
std::uint32_t EncryptColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return kTe0[Row0(a)] ^ kTe1[Row1(b)] ^ kTe2[Row2(c)] ^ kTe3[Row3(d)];
}

// The last round has no MixColumns: each byte is S(x) alone, which every
// round table holds in two of its rows.
std::uint32_t EncryptLastColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d) {
  return (kTe2[Row0(a)] & 0xff000000) ^ (kTe3[Row1(b)] & 0x00ff0000) ^
         (kTe0[Row2(c)] & 0x0000ff00) ^ (kTe1[Row3(d)] & 0x000000ff);
}

// InvShiftRows moves row r of column c to column c + r, so output column c
// reads row r from column c - r.
std::uint32_t DecryptColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  return kTd0[Row0(a)] ^ kTd1[Row1(b)] ^ kTd2[Row2(c)] ^ kTd3[Row3(d)];
}

std::uint32_t DecryptLastColumn(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d) {
  return PackWord(kInverseSbox[Row0(a)], kInverseSbox[Row1(b)], kInverseSbox[Row2(c)],
                  kInverseSbox[Row3(d)]);
}

inline State EncryptRound(const State& s, const std::uint32_t* k) {
  return {
      EncryptColumn(s.c0, s.c1, s.c2, s.c3) ^ k[0], EncryptColumn(s.c1, s.c2, s.c3, s.c0) ^ k[1],
      EncryptColumn(s.c2, s.c3, s.c0, s.c1) ^ k[2], EncryptColumn(s.c3, s.c0, s.c1, s.c2) ^ k[3]};
}

inline State EncryptLastRound(const State& s, const std::uint32_t* k) {
  return {EncryptLastColumn(s.c0, s.c1, s.c2, s.c3) ^ k[0],
          EncryptLastColumn(s.c1, s.c2, s.c3, s.c0) ^ k[1],
          EncryptLastColumn(s.c2, s.c3, s.c0, s.c1) ^ k[2],
          EncryptLastColumn(s.c3, s.c0, s.c1, s.c2) ^ k[3]};
}

inline State DecryptRound(const State& s, const std::uint32_t* k) {
  return {
      DecryptColumn(s.c0, s.c3, s.c2, s.c1) ^ k[0], DecryptColumn(s.c1, s.c0, s.c3, s.c2) ^ k[1],
      DecryptColumn(s.c2, s.c1, s.c0, s.c3) ^ k[2], DecryptColumn(s.c3, s.c2, s.c1, s.c0) ^ k[3]};
}

inline State DecryptLastRound(const State& s, const std::uint32_t* k) {
  return {DecryptLastColumn(s.c0, s.c3, s.c2, s.c1) ^ k[0],
          DecryptLastColumn(s.c1, s.c0, s.c3, s.c2) ^ k[1],
          DecryptLastColumn(s.c2, s.c1, s.c0, s.c3) ^ k[2],
          DecryptLastColumn(s.c3, s.c2, s.c1, s.c0) ^ k[3]};
}

// The rounds, unrolled for each key size so that the round keys are fixed
// offsets. EncryptWhitened takes the state with the first round key already
// added.
template <unsigned Rounds>
inline State EncryptWhitened(const std::uint32_t* k, State s) {
#pragma GCC unroll 14
  for (unsigned round = 1; round < Rounds; ++round) s = EncryptRound(s, k + 4 * round);
  return EncryptLastRound(s, k + 4 * Rounds);
}

template <unsigned Rounds>
inline State EncryptRounds(const std::uint32_t* k, State s) {
  return EncryptWhitened<Rounds>(k, Xor(s, RoundKey(k)));
}

template <unsigned Rounds>
inline State DecryptRounds(const std::uint32_t* k, State s) {
  s = Xor(s, RoundKey(k));
#pragma GCC unroll 14
  for (unsigned round = 1; round < Rounds; ++round) s = DecryptRound(s, k + 4 * round);
  return DecryptLastRound(s, k + 4 * Rounds);
}

// Two independent blocks round by round, so the lookups of one fill the
// waits of the other: CBC decryption has no chain between blocks.
template <unsigned Rounds>
inline void DecryptRoundsTwice(const std::uint32_t* k, State& a, State& b) {
  a = Xor(a, RoundKey(k));
  b = Xor(b, RoundKey(k));
#pragma GCC unroll 14
  for (unsigned round = 1; round < Rounds; ++round) {
    a = DecryptRound(a, k + 4 * round);
    b = DecryptRound(b, k + 4 * round);
  }
  a = DecryptLastRound(a, k + 4 * Rounds);
  b = DecryptLastRound(b, k + 4 * Rounds);
}

State EncryptState(const AesContext& context, State s) {
  const std::uint32_t* k = context.encryptKeys.data();
  switch (context.rounds) {
    case 10:
      return EncryptRounds<10>(k, s);
    case 12:
      return EncryptRounds<12>(k, s);
    default:
      return EncryptRounds<14>(k, s);
  }
}

State DecryptState(const AesContext& context, State s) {
  const std::uint32_t* k = context.decryptKeys.data();
  switch (context.rounds) {
    case 10:
      return DecryptRounds<10>(k, s);
    case 12:
      return DecryptRounds<12>(k, s);
    default:
      return DecryptRounds<14>(k, s);
  }
}

template <unsigned Rounds>
void CbcEncrypt(const std::uint32_t* k, State& chain, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks) {
  for (std::size_t i = 0; i < blocks; ++i, in += kAesBlockBytes, out += kAesBlockBytes) {
    // The first round key goes into the plaintext before the chain is known.
    chain = EncryptWhitened<Rounds>(k, Xor(Xor(LoadState(in), RoundKey(k)), chain));
    StoreState(chain, out);
  }
}

// Reads every ciphertext block before writing the output that may overlay it.
template <unsigned Rounds>
void CbcDecrypt(const std::uint32_t* k, State& chain, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks) {
  std::size_t i = 0;
  for (; i + 2 <= blocks; i += 2, in += 2 * kAesBlockBytes, out += 2 * kAesBlockBytes) {
    const State first = LoadState(in);
    const State second = LoadState(in + kAesBlockBytes);
    State a = first;
    State b = second;
    DecryptRoundsTwice<Rounds>(k, a, b);
    StoreState(Xor(a, chain), out);
    StoreState(Xor(b, first), out + kAesBlockBytes);
    chain = second;
  }
  if (i < blocks) {
    const State cipher = LoadState(in);
    StoreState(Xor(DecryptRounds<Rounds>(k, cipher), chain), out);
    chain = cipher;
  }
}

std::uint32_t SubWord(std::uint32_t w) {
  return PackWord(kSbox[Row0(w)], kSbox[Row1(w)], kSbox[Row2(w)], kSbox[Row3(w)]);
}

std::uint32_t RotWord(std::uint32_t w) { return (w << 8) | (w >> 24); }

// FIPS-197 5.3.3. The decryption tables hold InvMixColumns of an inverse
// S-box output, so feeding them S(x) gives InvMixColumns of x itself: four
// look-ups instead of sixteen field multiplications, which made key set-up
// cost as much as encrypting a kilobyte.
std::uint32_t InvMixColumn(std::uint32_t w) {
  return kTd0[kSbox[Row0(w)]] ^ kTd1[kSbox[Row1(w)]] ^ kTd2[kSbox[Row2(w)]] ^ kTd3[kSbox[Row3(w)]];
}

// FIPS-197 5.2.
void ExpandKey(AesContext& context, const std::uint8_t* key, unsigned keyWords) {
  const unsigned totalWords = 4 * (context.rounds + 1);
  std::uint32_t* w = context.encryptKeys.data();
  for (unsigned i = 0; i < keyWords; ++i) w[i] = ReadBig32(key + 4 * i);
  std::uint8_t roundConstant = 1;
  for (unsigned i = keyWords; i < totalWords; ++i) {
    std::uint32_t temp = w[i - 1];
    if (i % keyWords == 0) {
      temp = SubWord(RotWord(temp)) ^ PackWord(roundConstant, 0, 0, 0);
      roundConstant = GfTimesX(roundConstant);
    } else if (keyWords > 6 && i % keyWords == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - keyWords] ^ temp;
  }
}

// FIPS-197 5.3.5: the equivalent inverse cipher runs the rounds in reverse
// order with InvMixColumns folded into the inner round keys.
void DeriveDecryptionKeys(AesContext& context) {
  const unsigned rounds = context.rounds;
  for (unsigned round = 0; round <= rounds; ++round) {
    for (unsigned column = 0; column < 4; ++column) {
      const std::uint32_t w = context.encryptKeys[4 * (rounds - round) + column];
      const bool outer = round == 0 || round == rounds;
      context.decryptKeys[4 * round + column] = outer ? w : InvMixColumn(w);
    }
  }
}

bool WholeBlocksFit(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  return in.size() % kAesBlockBytes == 0 && out.size() >= in.size();
}

}  // namespace

AesContext::~AesContext() {
  SecureWipe(std::span(encryptKeys));
  SecureWipe(std::span(decryptKeys));
}

int AesSetKey(AesContext& context, std::span<const std::uint8_t> key, int keyBits) {
  context = AesContext();
  if (keyBits != 128 && keyBits != 192 && keyBits != 256) return keyBits - 256;
  const auto keyWords = static_cast<unsigned>(keyBits / 32);
  if (key.size() < 4 * keyWords) return -1;
  context.rounds = keyWords + 6;
  ExpandKey(context, key.data(), keyWords);
  DeriveDecryptionKeys(context);
  return 0;
}

void AesEncryptBlock(const AesContext& context, std::span<const std::uint8_t, kAesBlockBytes> in,
                     std::span<std::uint8_t, kAesBlockBytes> out) {
  const State result = context.rounds == 0 ? State{} : EncryptState(context, LoadState(in.data()));
  StoreState(result, out.data());
}

void AesDecryptBlock(const AesContext& context, std::span<const std::uint8_t, kAesBlockBytes> in,
                     std::span<std::uint8_t, kAesBlockBytes> out) {
  const State result = context.rounds == 0 ? State{} : DecryptState(context, LoadState(in.data()));
  StoreState(result, out.data());
}

bool AesCbcEncrypt(const AesContext& context, std::span<std::uint8_t, kAesBlockBytes> iv,
                   std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (context.rounds == 0 || !WholeBlocksFit(in, out)) return false;
  if (in.empty()) return true;
  State chain = LoadState(iv.data());
  const std::size_t blocks = in.size() / kAesBlockBytes;
  const std::uint32_t* k = context.encryptKeys.data();
  switch (context.rounds) {
    case 10:
      CbcEncrypt<10>(k, chain, in.data(), out.data(), blocks);
      break;
    case 12:
      CbcEncrypt<12>(k, chain, in.data(), out.data(), blocks);
      break;
    default:
      CbcEncrypt<14>(k, chain, in.data(), out.data(), blocks);
      break;
  }
  StoreState(chain, iv.data());
  return true;
}

bool AesCbcDecrypt(const AesContext& context, std::span<std::uint8_t, kAesBlockBytes> iv,
                   std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
  if (context.rounds == 0 || !WholeBlocksFit(in, out)) return false;
  if (in.empty()) return true;
  State chain = LoadState(iv.data());
  const std::size_t blocks = in.size() / kAesBlockBytes;
  const std::uint32_t* k = context.decryptKeys.data();
  switch (context.rounds) {
    case 10:
      CbcDecrypt<10>(k, chain, in.data(), out.data(), blocks);
      break;
    case 12:
      CbcDecrypt<12>(k, chain, in.data(), out.data(), blocks);
      break;
    default:
      CbcDecrypt<14>(k, chain, in.data(), out.data(), blocks);
      break;
  }
  StoreState(chain, iv.data());
  return true;
}

}  // namespace orvane
