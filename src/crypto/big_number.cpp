#include "crypto/big_number.h"

#include <algorithm>
#include <bit>

#include "crypto/secure_wipe.h"

namespace orvane {
namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVANE_X86_64_ADD_PRODUCT
// (high:mid:low) += a·b: one widening multiply and a carry chain into three
// registers. This is the step every product of the public-key operation
// takes; from the portable form compilers make several moves more of it.
inline void AddProduct64(std::uint64_t a, std::uint64_t b, std::uint64_t& low, std::uint64_t& mid,
                         std::uint64_t& high) {
  std::uint64_t productHigh;
  __asm__(
      "mulq %[b]\n\t"
      "addq %%rax, %[low]\n\t"
      "adcq %%rdx, %[mid]\n\t"
      "adcq $0, %[high]"
      : [low] "+r"(low), [mid] "+r"(mid), [high] "+r"(high), "+a"(a), "=d"(productHigh)
      : [b] "rm"(b)
      : "cc");
}
#endif

// Numbers are arrays of machine words (limbs), least significant first, with
// a type twice as wide for products.
template <typename LimbType, typename WideType>
class Montgomery {
 public:
  using Limb = LimbType;
  using Wide = WideType;

  Montgomery() = default;
  Montgomery(const Montgomery&) = delete;
  Montgomery& operator=(const Montgomery&) = delete;
  // The base may be a padded secret: leave nothing of it behind.
  ~Montgomery() { SecureWipe(&work_, sizeof(work_)); }

  PowerModResult PowerMod(std::span<const std::uint8_t> base,
                          std::span<const std::uint8_t> exponent,
                          std::span<const std::uint8_t> modulus, std::span<std::uint8_t> out);

 private:
  static constexpr int kBits = 8 * sizeof(Limb);
  static constexpr std::size_t kBytes = sizeof(Limb);
  static constexpr std::size_t kMaxLimbs = kMaxModulusBytes / kBytes;

  static Limb Low(Wide w) { return static_cast<Limb>(w); }
  static Limb High(Wide w) { return static_cast<Limb>(w >> kBits); }

  // The running sum of one column of products, three limbs wide: product
  // scanning adds every product of a column before moving to the next, so
  // each limb of the result is written once.
  struct Column {
    Limb low = 0;
    Limb mid = 0;
    Limb high = 0;

    void Add(Wide value) {
      const Wide sum = ((Wide{mid} << kBits) | low) + value;
      high += sum < value ? 1 : 0;
      low = Low(sum);
      mid = High(sum);
    }
    void AddProduct(Limb a, Limb b) {
#if defined(ORVANE_X86_64_ADD_PRODUCT)
      if constexpr (sizeof(Limb) == 8) {
        AddProduct64(a, b, low, mid, high);
        return;
      }
#endif
      Add(Wide{a} * b);
    }
    void Add(const Column& other) {
      Add((Wide{other.mid} << kBits) | other.low);
      high += other.high;
    }
    void Double() {
      high = (high << 1) | (mid >> (kBits - 1));
      mid = (mid << 1) | (low >> (kBits - 1));
      low <<= 1;
    }
    // Hands out the finished low limb and moves the rest down.
    Limb Shift() {
      const Limb finished = low;
      low = mid;
      mid = high;
      high = 0;
      return finished;
    }
  };

  void SetModulus(std::span<const std::uint8_t> modulus);
  void Multiply(const Limb* a, const Limb* b, Limb* t) const;
  void Square(const Limb* a, Limb* t) const;
  void Reduce(const Limb* t, Limb* r);
  void Remainder(std::size_t xSize, Limb* remainder);
  void Exponentiate(std::span<const std::uint8_t> exponent);

  static void Load(std::span<const std::uint8_t> bytes, Limb* limbs, std::size_t size);
  static void Store(const Limb* limbs, std::size_t size, std::span<std::uint8_t> bytes);
  static int Compare(const Limb* a, const Limb* b, std::size_t size);

  std::size_t size_ = 0;  // limbs in the modulus; R = 2^(kBits·size_)
  Limb inverse_ = 0;      // -n^-1 mod 2^kBits

  struct Work {
    Limb n[kMaxLimbs];
    Limb base[kMaxLimbs];         // base·R mod n
    Limb accumulator[kMaxLimbs];  // in Montgomery form
    Limb product[2 * kMaxLimbs];
    Limb quotients[kMaxLimbs];  // the multiples of n that Reduce adds
    Limb dividend[2 * kMaxLimbs + 1];
    Limb divisor[kMaxLimbs];
  } work_;
};

std::span<const std::uint8_t> WithoutLeadingZeros(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty() && bytes.front() == 0) bytes = bytes.subspan(1);
  return bytes;
}

// bytes (big-endian, at most size limbs wide) into size limbs.
template <typename L, typename W>
void Montgomery<L, W>::Load(std::span<const std::uint8_t> bytes, Limb* limbs, std::size_t size) {
  for (std::size_t limb = 0; limb < size; ++limb) {
    Limb value = 0;
    for (std::size_t b = 0; b < kBytes; ++b) {
      const std::size_t weight = limb * kBytes + b;  // counted from the last byte
      if (weight < bytes.size()) {
        value |= static_cast<Limb>(Limb{bytes[bytes.size() - 1 - weight]} << (8 * b));
      }
    }
    limbs[limb] = value;
  }
}

// size limbs into all of bytes, big-endian, left-padded with zeros.
template <typename L, typename W>
void Montgomery<L, W>::Store(const Limb* limbs, std::size_t size, std::span<std::uint8_t> bytes) {
  for (std::size_t weight = 0; weight < bytes.size(); ++weight) {
    const std::size_t limb = weight / kBytes;
    bytes[bytes.size() - 1 - weight] =
        limb < size ? static_cast<std::uint8_t>(limbs[limb] >> (8 * (weight % kBytes)))
                    : std::uint8_t{0};
  }
}

// -1 / 0 / +1 as a is below, equal to or above b.
template <typename L, typename W>
int Montgomery<L, W>::Compare(const Limb* a, const Limb* b, std::size_t size) {
  for (std::size_t i = size; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

template <typename L, typename W>
void Montgomery<L, W>::SetModulus(std::span<const std::uint8_t> modulus) {
  size_ = (modulus.size() + kBytes - 1) / kBytes;
  Load(modulus, work_.n, size_);
  // -n^-1 mod 2^kBits by Newton's iteration: an odd n0 is its own inverse
  // modulo 8, and each step doubles the bits that are right.
  const Limb n0 = work_.n[0];
  Limb x = n0;
  for (int bits = 3; bits < kBits; bits *= 2) x = static_cast<Limb>(x * (2 - n0 * x));
  inverse_ = static_cast<Limb>(0 - x);
}

// t = a·b, 2·size limbs, column by column.
template <typename L, typename W>
void Montgomery<L, W>::Multiply(const Limb* a, const Limb* b, Limb* t) const {
  const std::size_t size = size_;
  Column column;
  for (std::size_t k = 0; k + 1 < 2 * size; ++k) {
    const std::size_t first = k < size ? 0 : k - size + 1;
    const std::size_t last = k < size ? k : size - 1;
#pragma GCC unroll 8
    for (std::size_t i = first; i <= last; ++i) column.AddProduct(a[i], b[k - i]);
    t[k] = column.Shift();
  }
  t[2 * size - 1] = column.Shift();
}

// t = a², 2·size limbs: in each column every cross product a_i·a_j (i < j)
// stands for two, so it is summed once and doubled, then the square added.
template <typename L, typename W>
void Montgomery<L, W>::Square(const Limb* a, Limb* t) const {
  const std::size_t size = size_;
  Column column;
  for (std::size_t k = 0; k + 1 < 2 * size; ++k) {
    const std::size_t first = k < size ? 0 : k - size + 1;
    Column cross;
#pragma GCC unroll 8
    for (std::size_t i = first; i < k - i; ++i) cross.AddProduct(a[i], a[k - i]);
    cross.Double();
    if (k % 2 == 0) cross.AddProduct(a[k / 2], a[k / 2]);
    column.Add(cross);
    t[k] = column.Shift();
  }
  t[2 * size - 1] = column.Shift();
}

// r = t·R^-1 mod n for t below n·R, in 2·size limbs. Column by column, the
// multiple q_i·n that clears limb i of t is chosen, and the columns above
// collect the products of those multiples.
template <typename L, typename W>
void Montgomery<L, W>::Reduce(const Limb* t, Limb* r) {
  const std::size_t size = size_;
  const Limb* n = work_.n;
  Limb* q = work_.quotients;
  Column column;
  for (std::size_t i = 0; i < size; ++i) {
#pragma GCC unroll 8
    for (std::size_t j = 0; j < i; ++j) column.AddProduct(q[j], n[i - j]);
    column.Add(Wide{t[i]});
    q[i] = static_cast<Limb>(column.low * inverse_);
    column.AddProduct(q[i], n[0]);
    column.Shift();  // zero by the choice of q[i]
  }
  for (std::size_t i = size; i < 2 * size; ++i) {
#pragma GCC unroll 8
    for (std::size_t j = i - size + 1; j < size; ++j) column.AddProduct(q[j], n[i - j]);
    column.Add(Wide{t[i]});
    r[i - size] = column.Shift();
  }
  // The result, with the carry left in the column, is below 2n: subtract n
  // once when it is not below n. The difference is always formed and chosen
  // by mask, so the choice takes no branch.
  const Limb carry = column.low;
  Limb borrow = 0;
  Limb* difference = q;  // the quotients are no longer needed
  for (std::size_t i = 0; i < size; ++i) {
    const Wide d = Wide{r[i]} - n[i] - borrow;
    difference[i] = Low(d);
    borrow = High(d) & 1;
  }
  const Limb keep = static_cast<Limb>(0 - (borrow & (carry ^ 1)));
  for (std::size_t i = 0; i < size; ++i) r[i] = (r[i] & keep) | (difference[i] & ~keep);
}

// remainder = dividend mod n for a dividend of xSize limbs (Knuth, TAOCP
// 4.3.1, algorithm D, keeping only the remainder). The dividend is
// destroyed; it needs one spare limb above xSize.
template <typename L, typename W>
void Montgomery<L, W>::Remainder(std::size_t xSize, Limb* remainder) {
  const std::size_t size = size_;
  Limb* x = work_.dividend;
  Limb* divisor = work_.divisor;
  // D1: normalise, so the divisor's top limb has its top bit set.
  const int shift = std::countl_zero(work_.n[size - 1]);
  auto shiftLeft = [shift](const Limb* from, Limb* to, std::size_t count) {
    Limb spill = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Limb limb = from[i];  // from and to may be the same
      to[i] = shift == 0 ? limb : static_cast<Limb>((limb << shift) | spill);
      spill = shift == 0 ? 0 : static_cast<Limb>(limb >> (kBits - shift));
    }
    return spill;
  };
  shiftLeft(work_.n, divisor, size);
  x[xSize] = shiftLeft(x, x, xSize);

  const Limb top = divisor[size - 1];
  const Limb second = size > 1 ? divisor[size - 2] : 0;
  for (std::size_t j = xSize - size + 1; j-- > 0;) {
    // D3: estimate the quotient limb from the top two limbs, then correct it
    // with the divisor's second limb; it is then at most one too large.
    const Wide numerator = (Wide{x[j + size]} << kBits) | x[j + size - 1];
    Wide quotient = numerator / top;
    Wide rest = numerator - quotient * top;
    const Limb below = size > 1 ? x[j + size - 2] : 0;
    while (High(quotient) != 0 ||
           (size > 1 && Wide{Low(quotient)} * second > ((rest << kBits) | below))) {
      --quotient;
      rest += top;
      if (High(rest) != 0) break;
    }
    // D4: x -= quotient·divisor at limb j; a borrow joins the next carry.
    const Limb q = Low(quotient);
    Limb carry = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const Wide p = Wide{q} * divisor[i] + carry;
      const Limb subtracted = Low(p);
      carry = static_cast<Limb>(High(p) + (x[j + i] < subtracted ? 1 : 0));
      x[j + i] = static_cast<Limb>(x[j + i] - subtracted);
    }
    const bool negative = x[j + size] < carry;
    x[j + size] = static_cast<Limb>(x[j + size] - carry);
    // D6: the estimate was one too large; add the divisor back.
    if (negative) {
      Limb add = 0;
      for (std::size_t i = 0; i < size; ++i) {
        const Wide s = Wide{x[j + i]} + divisor[i] + add;
        x[j + i] = Low(s);
        add = High(s);
      }
      x[j + size] = static_cast<Limb>(x[j + size] + add);
    }
  }
  // D8: undo the normalisation.
  for (std::size_t i = 0; i < size; ++i) {
    remainder[i] =
        shift == 0 ? x[i] : static_cast<Limb>((x[i] >> shift) | (x[i + 1] << (kBits - shift)));
  }
}

// Left-to-right square-and-multiply over the exponent's bits.
template <typename L, typename W>
void Montgomery<L, W>::Exponentiate(std::span<const std::uint8_t> exponent) {
  std::copy(work_.base, work_.base + size_, work_.accumulator);
  bool leadingBitSeen = false;
  for (const std::uint8_t byte : exponent) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool set = ((byte >> bit) & 1) != 0;
      if (!leadingBitSeen) {
        leadingBitSeen = set;
        continue;
      }
      Square(work_.accumulator, work_.product);
      Reduce(work_.product, work_.accumulator);
      if (set) {
        Multiply(work_.accumulator, work_.base, work_.product);
        Reduce(work_.product, work_.accumulator);
      }
    }
  }
}

template <typename L, typename W>
PowerModResult Montgomery<L, W>::PowerMod(std::span<const std::uint8_t> base,
                                          std::span<const std::uint8_t> exponent,
                                          std::span<const std::uint8_t> modulus,
                                          std::span<std::uint8_t> out) {
  modulus = WithoutLeadingZeros(modulus);
  if (modulus.empty() || modulus.size() > kMaxModulusBytes || out.size() < modulus.size() ||
      (modulus.back() & 1) == 0 || (modulus.size() == 1 && modulus.back() < 3)) {
    return PowerModResult::kUnusableModulus;
  }
  SetModulus(modulus);

  base = WithoutLeadingZeros(base);
  if (base.size() > modulus.size()) return PowerModResult::kBaseNotBelowModulus;
  Load(base, work_.base, size_);
  if (Compare(work_.base, work_.n, size_) >= 0) return PowerModResult::kBaseNotBelowModulus;

  exponent = WithoutLeadingZeros(exponent);
  if (exponent.empty()) {
    // x^0 = 1, and n is at least 3.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    out.back() = 1;
    return PowerModResult::kOk;
  }

  // Into Montgomery form: base·R mod n, the base shifted up by size limbs.
  std::fill(work_.dividend, work_.dividend + size_, Limb{0});
  std::copy(work_.base, work_.base + size_, work_.dividend + size_);
  Remainder(2 * size_, work_.base);

  Exponentiate(exponent);

  // Out of Montgomery form: reduce the accumulator alone.
  std::fill(work_.product, work_.product + 2 * size_, Limb{0});
  std::copy(work_.accumulator, work_.accumulator + size_, work_.product);
  Reduce(work_.product, work_.accumulator);
  Store(work_.accumulator, size_, out);
  return PowerModResult::kOk;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;
// 64-bit words where the compiler multiplies them into 128 bits.
using NativeMontgomery = Montgomery<std::uint64_t, Uint128>;
#else
using NativeMontgomery = Montgomery<std::uint32_t, std::uint64_t>;
#endif
using NarrowMontgomery = Montgomery<std::uint32_t, std::uint64_t>;

}  // namespace

PowerModResult PowerMod(std::span<const std::uint8_t> base, std::span<const std::uint8_t> exponent,
                        std::span<const std::uint8_t> modulus, std::span<std::uint8_t> out) {
  NativeMontgomery arithmetic;
  return arithmetic.PowerMod(base, exponent, modulus, out);
}

PowerModResult PowerModNarrow(std::span<const std::uint8_t> base,
                              std::span<const std::uint8_t> exponent,
                              std::span<const std::uint8_t> modulus, std::span<std::uint8_t> out) {
  NarrowMontgomery arithmetic;
  return arithmetic.PowerMod(base, exponent, modulus, out);
}

}  // namespace orvane
