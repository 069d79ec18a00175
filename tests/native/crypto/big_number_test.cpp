/*
 * Checks the modular exponentiation functions PowerMod and PowerModNarrow against OpenSSL's
 * BN_mod_exp, with every number passed as a big-endian byte string. Helpers convert bytes to and
 * from BIGNUMs, build odd moduli of an exact width and bases below them, and Reference computes
 * the expected result padded to the output width. PowerModTest runs each comparison once per
 * function: random inputs, long exponents, edge moduli and padded inputs. PowerModRefusalTest
 * gives both functions inputs they must reject and checks that the output buffer is left exactly
 * as it was.
 */
#include "crypto/big_number.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cstdint>
#include <vector>

#include "native/crypto/openssl_peer.h"
#include "native/crypto/random_inputs.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BignumPointer;

BignumPointer ToBignum(const Bytes& bytes) {
  // BN_bin2bn reads the bytes as an unsigned big-endian number, so an empty vector gives zero; the
  // null third argument makes OpenSSL allocate a fresh BIGNUM, which BignumPointer then frees.
  return BignumPointer(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

Bytes FromBignum(const BIGNUM* n, std::size_t size) {
  Bytes bytes(size);
  // BN_bn2binpad left-pads with zeros to exactly size bytes and returns -1 when the number does
  // not fit, so this expectation also catches a result wider than the output; for example, 0x0102
  // at size 4 becomes 00 00 01 02.
  EXPECT_EQ(BN_bn2binpad(n, bytes.data(), static_cast<int>(size)), static_cast<int>(size));
  return bytes;
}

// OpenSSL's answer, left-padded to size bytes.
Bytes Reference(const Bytes& base, const Bytes& exponent, const Bytes& modulus, std::size_t size) {
  BN_CTX* context = BN_CTX_new();
  BignumPointer result(BN_new());
  // The BIGNUMs made by ToBignum are temporaries that live until the end of this full expression,
  // so their pointers stay valid for the whole call.
  EXPECT_EQ(BN_mod_exp(result.get(), ToBignum(base).get(), ToBignum(exponent).get(),
                       ToBignum(modulus).get(), context),
            1);
  BN_CTX_free(context);
  return FromBignum(result.get(), size);
}

using PowerModFunction = PowerModResult (*)(std::span<const std::uint8_t>,
                                            std::span<const std::uint8_t>,
                                            std::span<const std::uint8_t>, std::span<std::uint8_t>);

// Every test runs both word sizes: the native one, and the 32-bit words the
// Windows build uses.
class PowerModTest : public testing::TestWithParam<PowerModFunction> {
 protected:
  Bytes Ours(const Bytes& base, const Bytes& exponent, const Bytes& modulus, std::size_t size) {
    // The buffer is filled with 0xcc rather than zeros, so any byte the function leaves unwritten
    // shows up as a mismatch instead of passing as a leading zero.
    Bytes out(size, 0xcc);
    EXPECT_EQ(GetParam()(base, exponent, modulus, out), PowerModResult::kOk);
    return out;
  }
};

// n - k, for a small k below n.
Bytes Minus(const Bytes& n, unsigned k) {
  BignumPointer value = ToBignum(n);
  // Needs k below n so the subtraction cannot go negative; the result is padded back to n's width,
  // so {0x01, 0x00} minus 1 gives {0x00, 0xff}.
  BN_sub_word(value.get(), k);
  return FromBignum(value.get(), n.size());
}

// A random odd modulus of exactly size bytes.
Bytes RandomModulus(test::RandomInputs& random, std::size_t size) {
  Bytes modulus = random.Bytes(size);
  // For one byte, front and back are the same byte, so it ends up at least 0x81 and therefore
  // above 1. For longer moduli, a set low bit in the first byte keeps that byte nonzero, so the
  // modulus really spans size bytes.
  modulus.front() |= size == 1 ? 0x80 : 0x01;
  // The modulus is made odd because even moduli are refused (see the "even" refusal case).
  modulus.back() |= 1;
  return modulus;
}

// A random number below modulus, with as many bytes.
Bytes RandomBelow(test::RandomInputs& random, const Bytes& modulus) {
  BignumPointer value = ToBignum(random.Bytes(modulus.size()));
  BN_CTX* context = BN_CTX_new();
  // BN_nnmod reduces the random value into the range [0, modulus), and FromBignum pads it back to
  // the modulus's width.
  BN_nnmod(value.get(), value.get(), ToBignum(modulus).get(), context);
  BN_CTX_free(context);
  return FromBignum(value.get(), modulus.size());
}

TEST_P(PowerModTest, AgreesWithOpenSslOnRandomOddModuli) {
  test::RandomInputs random;
  for (int round = 0; round < 300; ++round) {
    const Bytes modulus = RandomModulus(random, random.Size(1, kMaxModulusBytes));
    const Bytes base = RandomBelow(random, modulus);
    // Exponents run from 0 to 8 bytes, so an empty exponent, which is zero, is also covered.
    const Bytes exponent = random.Bytes(random.Size(0, 8));
    SCOPED_TRACE(testing::Message()
                 << "modulus bytes " << modulus.size() << ", exponent bytes " << exponent.size());
    // ASSERT stops at the first mismatch, so only that case's trace and the seed are reported.
    ASSERT_EQ(Ours(base, exponent, modulus, modulus.size()),
              Reference(base, exponent, modulus, modulus.size()));
  }
}

TEST_P(PowerModTest, AgreesWithOpenSslOnLongExponents) {
  test::RandomInputs random;
  // Each exponent is as wide as its modulus, up to 256 bytes.
  for (const std::size_t size : {64u, 128u, 256u}) {
    const Bytes modulus = RandomModulus(random, size);
    const Bytes base = RandomBelow(random, modulus);
    const Bytes exponent = random.Bytes(size);
    ASSERT_EQ(Ours(base, exponent, modulus, size), Reference(base, exponent, modulus, size))
        << size;
  }
}

// Moduli whose words are all ones carry at every step; a lone top bit
// leaves most words zero; odd byte counts split the top word, at every word
// boundary of both word sizes.
TEST_P(PowerModTest, AgreesWithOpenSslOnEdgeModuliBasesAndExponents) {
  test::RandomInputs random;
  // Also covers three small moduli, 3, 255 and 257, whose top word is partly filled in either word
  // size.
  std::vector<Bytes> moduli = {{0x03}, {0xff}, {0x01, 0x01}};
  for (const std::size_t size :
       {3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 128u, 255u, 256u}) {
    moduli.push_back(Bytes(size, 0xff));
    Bytes sparse(size, 0x00);
    // The sparse modulus has only its top bit and bit 0 set, so it stays odd and exactly size
    // bytes wide.
    sparse.front() = 0x80;
    sparse.back() = 0x01;
    moduli.push_back(sparse);
    moduli.push_back(RandomModulus(random, size));
  }
  // Besides a zero exponent (both empty and {0x00}), covers exponents 1, 2 and 3, a three-byte
  // exponent and four bytes of ones.
  const std::vector<Bytes> exponents = {
      {}, {0x00}, {0x01}, {0x02}, {0x03}, {0x01, 0x00, 0x01}, {0xff, 0xff, 0xff, 0xff}};
  for (const Bytes& modulus : moduli) {
    const std::vector<Bytes> bases = {
        {}, {0x01}, {0x02}, Minus(modulus, 1), Minus(modulus, 2), RandomBelow(random, modulus)};
    for (const Bytes& base : bases) {
      for (const Bytes& exponent : exponents) {
        SCOPED_TRACE(testing::Message() << "modulus bytes " << modulus.size() << ", base bytes "
                                        << base.size() << ", exponent bytes " << exponent.size());
        ASSERT_EQ(Ours(base, exponent, modulus, modulus.size()),
                  Reference(base, exponent, modulus, modulus.size()));
      }
    }
  }
}

TEST_P(PowerModTest, LeadingZerosAnywhereAndWiderOutputChangeNothing) {
  test::RandomInputs random;
  const Bytes modulus = RandomModulus(random, 100);
  const Bytes base = RandomBelow(random, modulus);
  const Bytes exponent = {0x01, 0x00, 0x01};
  // The expected result is taken at 256 bytes, wider than the 100-byte modulus, so the result must
  // come back with 156 leading zero bytes.
  const Bytes expected = Reference(base, exponent, modulus, 256);

  // The padded base is 300 bytes long, wider by byte count than the modulus, yet it must not be
  // refused as "base wider". Width and comparison must therefore ignore leading zeros, and the
  // 400-byte padded modulus still counts as 100 bytes.
  Bytes paddedBase(200, 0);
  paddedBase.insert(paddedBase.end(), base.begin(), base.end());
  Bytes paddedModulus(300, 0);
  paddedModulus.insert(paddedModulus.end(), modulus.begin(), modulus.end());
  Bytes paddedExponent(50, 0);
  paddedExponent.insert(paddedExponent.end(), exponent.begin(), exponent.end());
  EXPECT_EQ(Ours(paddedBase, paddedExponent, paddedModulus, 256), expected);
}

INSTANTIATE_TEST_SUITE_P(WordSizes, PowerModTest, testing::Values(PowerMod, PowerModNarrow),
                         [](const testing::TestParamInfo<PowerModFunction>& p) {
                           // Function pointers are compared to give each instantiation the suffix
                           // "native" or "narrow".
                           return p.param == PowerMod ? "native" : "narrow";
                         });

// Describes one input that must be rejected: a label, base, modulus, output width and the result
// the function must return.
struct RefusalCase {
  const char* what;
  Bytes base;
  Bytes modulus;
  std::size_t outSize;
  PowerModResult result;
};

// gtest finds PrintTo by argument lookup, so a failure message shows the label instead of a dump
// of the vectors.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class PowerModRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(PowerModRefusalTest, RefusesWithoutWritingAnything) {
  const RefusalCase& c = GetParam();
  // Both functions run inside each case rather than through a second parameter.
  for (const PowerModFunction powerMod : {PowerMod, PowerModNarrow}) {
    Bytes out(c.outSize, 0xcc);
    // The exponent is fixed, so whether an input is refused depends only on the base, the modulus
    // and the output width.
    EXPECT_EQ(powerMod(c.base, Bytes{0x01, 0x00, 0x01}, c.modulus, out), c.result);
    // The buffer must keep every 0xcc byte, so a refusal writes nothing, not even part of a
    // result.
    EXPECT_EQ(out, Bytes(c.outSize, 0xcc));
  }
}

// A 10-byte odd modulus shared by the output-width case and the base-comparison cases.
const Bytes kModulus = {0xc5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11};

// The first six cases are refused moduli: even, zero, empty, one, one byte past kMaxModulusBytes,
// and an output one byte narrower than the modulus. The last three are bases that are equal to the
// modulus, one above it in the last byte, or 11 bytes wide with a nonzero top byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerModRefusalTest,
    testing::Values(
        RefusalCase{"even", {0x02}, {0x10, 0x00}, 2, PowerModResult::kUnusableModulus},
        RefusalCase{"zero", {}, {0x00, 0x00}, 2, PowerModResult::kUnusableModulus},
        RefusalCase{"empty", {}, {}, 2, PowerModResult::kUnusableModulus},
        RefusalCase{"one", {}, {0x01}, 2, PowerModResult::kUnusableModulus},
        RefusalCase{"too wide",
                    {0x02},
                    Bytes(kMaxModulusBytes + 1, 0x01),
                    300,
                    PowerModResult::kUnusableModulus},
        RefusalCase{"output too short", {0x02}, kModulus, 9, PowerModResult::kUnusableModulus},
        RefusalCase{"base equal", kModulus, kModulus, 10, PowerModResult::kBaseNotBelowModulus},
        RefusalCase{"base above",
                    {0xc5, 0, 0, 0, 0, 0, 0, 0, 0, 0x12},
                    kModulus,
                    10,
                    PowerModResult::kBaseNotBelowModulus},
        RefusalCase{"base wider",
                    {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    kModulus,
                    10,
                    PowerModResult::kBaseNotBelowModulus}),
    [](const testing::TestParamInfo<RefusalCase>& p) {
      std::string name = p.param.what;
      // gtest accepts only letters, digits and underscores in parameter names, so "too wide"
      // becomes "too_wide".
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace orvane
