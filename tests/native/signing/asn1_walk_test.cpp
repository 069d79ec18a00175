/*
 * Tests Asn1Walk, which walks BER/DER elements in a buffer and reports each one to an
 * IASN1ParserCallback with its depth, tag, length and location. Recorder turns these reports into
 * a trace string and can steer the walk through decide. DepthProbe only counts elements and notes
 * the deepest depth. A failure comes back as depth * 0x10000 plus a code, as At builds it, and 0
 * means the walk ended cleanly. The depth cases build long nestings with der_builder.h to check
 * that the walk stops at kAsn1MaxDepth instead of following every level.
 */
#include "signing/asn1_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "native/signing/der_builder.h"

namespace orvane {
namespace {

using test::Bytes;

// Reads whitespace-separated hex tokens into bytes. Reading stops at the first token that is not
// hex, so an empty string gives no bytes.
Bytes Hex(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Writes down every element as "depth:tag:length@offset+elementLength" and
// answers with what decide says (go on by default).
class Recorder final : public IASN1ParserCallback {
 public:
  // base_ is the start of the buffer, so the offsets in the trace are positions in the bytes under
  // test; those bytes must outlive the Recorder.
  explicit Recorder(const Bytes& bytes) : base_(bytes.data()) {}

  std::uint32_t OnElement(int depth, std::uint8_t tag, std::size_t length,
                          const std::uint8_t* content, std::size_t elementLength,
                          const std::uint8_t* elementStart) override {
    // The tag is written in hex and the rest in decimal. For example, "1:2:1@2+3" means depth 1,
    // tag 02, one content byte, and an element that starts at offset 2 and takes 3 bytes.
    std::ostringstream entry;
    entry << depth << ':' << std::hex << unsigned{tag} << std::dec << ':' << length << '@'
          << (elementStart - base_) << '+' << elementLength;
    // The content follows its header within the element.
    EXPECT_LT(elementStart, content);
    EXPECT_EQ(content + length, elementStart + elementLength);
    if (!trace.empty()) trace += ' ';
    trace += entry.str();
    // 0 means go on into the element; decide can return kAsn1Stop or kAsn1SkipChildren instead.
    return decide ? decide(depth, tag) : 0;
  }

  std::string trace;
  std::function<std::uint32_t(int depth, std::uint8_t tag)> decide;

 private:
  const std::uint8_t* base_;
};

struct WalkCase {
  const char* name;
  const char* bytes;
  int result;
  const char* trace;
};

class Asn1WalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(Asn1WalkTest, ReportsElementsAndEndsAsExpected) {
  const WalkCase& c = GetParam();
  const Bytes bytes = Hex(c.bytes);
  Recorder recorder(bytes);
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), recorder), c.result);
  EXPECT_EQ(recorder.trace, c.trace);
}

// depth sits above the low 16 bits, so At(1, kAsn1ContentPastEnd) is that code found at depth 1.
constexpr int At(int depth, int code) { return depth * 0x10000 + code; }

// In NestedDefinite, the sequence at offset 0 holds six bytes, so its children at offsets 2 and 5
// are reported at depth 1 and the walk ends at byte 8. Indefinite elements are reported with
// length 0 and an element length of 2, which is their header alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Asn1WalkTest,
    testing::Values(
        WalkCase{"Empty", "", 0, ""},
        WalkCase{"OnePrimitive", "02 01 05", 0, "0:2:1@0+3"},
        WalkCase{"NestedDefinite", "30 06 02 01 05 04 01 aa", 0, "0:30:6@0+8 1:2:1@2+3 1:4:1@5+3"},
        WalkCase{"SiblingsAtTheTop", "30 00 02 01 07", 0, "0:30:0@0+2 0:2:1@2+3"},
        WalkCase{"OneByteLongForm", "04 81 01 aa", 0, "0:4:1@0+4"},
        WalkCase{"TwoByteLongForm", "04 82 00 02 aa bb", 0, "0:4:2@0+6"},
        // Zero tags end their level cleanly: the padding after a signature.
        WalkCase{"PaddingAfterTheLastElement", "30 00 00 00 00 00", 0, "0:30:0@0+2"},
        WalkCase{"ZeroTagEndsOnlyItsOwnLevel", "30 04 30 00 00 00 02 01 07", 0,
                 "0:30:4@0+6 1:30:0@2+2 0:2:1@6+3"},
        // Indefinite lengths: entered in place, closed by 00 00 (not reported).
        WalkCase{"Indefinite", "30 80 02 01 05 00 00 02 01 06", 0,
                 "0:30:0@0+2 1:2:1@2+3 0:2:1@7+3"},
        WalkCase{"IndefiniteInsideIndefinite", "30 80 31 80 05 00 00 00 00 00", 0,
                 "0:30:0@0+2 1:31:0@2+2 2:5:0@4+2"},
        WalkCase{"DefiniteInsideIndefinite", "30 80 30 03 02 01 01 00 00", 0,
                 "0:30:0@0+2 1:30:3@2+5 2:2:1@4+3"},
        // Malformed input, with the depth where it was found.
        WalkCase{"TagWithoutLength", "30", At(0, kAsn1NoLength), ""},
        WalkCase{"OneByteLengthMissing", "04 81", At(0, kAsn1ShortOneByteLength), ""},
        WalkCase{"TwoByteLengthHalfThere", "04 82 00", At(0, kAsn1ShortTwoByteLength), ""},
        WalkCase{"ThreeByteLengthForm", "04 83 00 00 01 aa", At(0, kAsn1BadLengthForm), ""},
        WalkCase{"ReservedLengthForm", "04 ff", At(0, kAsn1BadLengthForm), ""},
        WalkCase{"ContentPastTheEnd", "04 05 aa", At(0, kAsn1ContentPastEnd), ""},
        // An inner element is bounded by the one around it, not by the buffer.
        WalkCase{"ContentPastItsParent", "30 03 04 05 aa bb cc dd ee", At(1, kAsn1ContentPastEnd),
                 "0:30:3@0+5"},
        WalkCase{"IndefiniteNeverClosed", "30 80 02 01 05", At(1, kAsn1NoTag),
                 "0:30:0@0+2 1:2:1@2+3"},
        WalkCase{"IndefiniteClosedOnlyOnce", "30 80 30 80 00 00", At(1, kAsn1NoTag),
                 "0:30:0@0+2 1:30:0@2+2"},
        WalkCase{"EndOfContentsWithContent", "30 80 00 01 00", At(1, kAsn1BadEndOfContents),
                 "0:30:0@0+2"},
        WalkCase{"EndOfContentsIndefinite", "30 80 00 80", At(1, kAsn1BadEndOfContents),
                 "0:30:0@0+2"},
        WalkCase{"PrimitiveIndefinite", "04 80 aa 00 00", At(0, kAsn1BadLengthForm), ""},
        WalkCase{"ErrorDeepInside", "30 05 30 03 30 01 ff", At(3, kAsn1NoLength),
                 "0:30:5@0+7 1:30:3@2+5 2:30:1@4+3"}),
    [](const testing::TestParamInfo<WalkCase>& test) { return std::string(test.param.name); });

// The first depth-1 element stops the walk: 02 01 01 is reported, the two after it are not, and
// the result is 0 because kAsn1Stop carried no code.
TEST(Asn1WalkCallbackTest, StopWithoutCodeEndsTheWalkCleanly) {
  const Bytes bytes = Hex("30 06 02 01 01 02 01 02 02 01 03");
  Recorder recorder(bytes);
  recorder.decide = [](int depth, std::uint8_t) { return depth == 1 ? kAsn1Stop : 0u; };
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), recorder), 0);
  EXPECT_EQ(recorder.trace, "0:30:6@0+8 1:2:1@2+3");
}

// The bits OR'd with kAsn1Stop become the code, and the depth of the stopping element is added, so
// depth 2 and 0x1234 give 0x21234.
TEST(Asn1WalkCallbackTest, StopWithCodeCarriesTheDepth) {
  const Bytes bytes = Hex("30 04 30 02 05 00");
  Recorder recorder(bytes);
  recorder.decide = [](int depth, std::uint8_t) { return depth == 2 ? kAsn1Stop | 0x1234u : 0u; };
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), recorder), At(2, 0x1234));
}

// Only the first top-level sequence is skipped, so its integer at offset 2 is missing from the
// trace, while the second sequence's integer at offset 7 is reported.
TEST(Asn1WalkCallbackTest, SkippedElementsAreNotEnteredButTheWalkGoesOn) {
  const Bytes bytes = Hex("30 03 02 01 01 30 03 02 01 02");
  Recorder recorder(bytes);
  bool first = true;
  recorder.decide = [&first](int depth, std::uint8_t) {
    if (depth != 0) return 0u;
    const bool skip = first;
    first = false;
    return skip ? kAsn1SkipChildren : 0u;
  };
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), recorder), 0);
  EXPECT_EQ(recorder.trace, "0:30:3@0+5 0:30:3@5+5 1:2:1@7+3");
}

TEST(Asn1WalkCallbackTest, IndefiniteElementsAreEnteredEvenWhenSkipped) {
  // Their end is only known by walking them.
  const Bytes bytes = Hex("30 80 02 01 01 00 00 02 01 02");
  Recorder recorder(bytes);
  recorder.decide = [](int, std::uint8_t) { return kAsn1SkipChildren; };
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), recorder), 0);
  // Every element asks to be skipped, yet the inner integer is still reported at depth 1, and the
  // element after 00 00 is back at depth 0.
  EXPECT_EQ(recorder.trace, "0:30:0@0+2 1:2:1@2+3 0:2:1@7+3");
}

// Counts elements and the deepest depth reported.
class DepthProbe final : public IASN1ParserCallback {
 public:
  // A skipFrom of -1 never skips. Otherwise, elements at skipFrom or deeper are reported but not
  // entered.
  std::uint32_t OnElement(int depth, std::uint8_t, std::size_t, const std::uint8_t*, std::size_t,
                          const std::uint8_t*) override {
    ++elements;
    if (depth > deepest) deepest = depth;
    return skipFrom >= 0 && depth >= skipFrom ? kAsn1SkipChildren : 0u;
  }
  int elements = 0;
  int deepest = -1;
  int skipFrom = -1;
};

struct DepthCase {
  const char* name;
  std::function<test::Bytes(std::size_t)> nest;
  std::size_t levels;
  int result;
};

class Asn1WalkDepthTest : public testing::TestWithParam<DepthCase> {};

// Even when the walk fails, no element deeper than kAsn1MaxDepth may have been reported.
TEST_P(Asn1WalkDepthTest, NestingIsBounded) {
  const DepthCase& c = GetParam();
  const Bytes bytes = c.nest(c.levels);
  DepthProbe probe;
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), probe), c.result);
  EXPECT_LE(probe.deepest, kAsn1MaxDepth);
}

// The lambdas wrap the builders so they fit the std::function in DepthCase.
const auto kDefinite = [](std::size_t levels) { return test::NestedDefinite(levels); };
const auto kIndefinite = [](std::size_t levels) { return test::NestedIndefinite(levels); };
// levels is a count, while depth starts at 0, so kAsn1MaxDepth + 1 levels reach depth
// kAsn1MaxDepth exactly. One level more fails with kAsn1TooDeep at depth kAsn1MaxDepth + 1.
constexpr std::size_t kDeepestAllowed = kAsn1MaxDepth + 1;  // depths 0 to kAsn1MaxDepth

INSTANTIATE_TEST_SUITE_P(
    Cases, Asn1WalkDepthTest,
    testing::Values(DepthCase{"DefiniteAtTheLimit", kDefinite, kDeepestAllowed, 0},
                    DepthCase{"DefiniteOneBeyond", kDefinite, kDeepestAllowed + 1,
                              At(kAsn1MaxDepth + 1, kAsn1TooDeep)},
                    // Thousands of levels fit in one 64 KiB element: without the bound
                    // this is one recursion each.
                    DepthCase{"DefiniteThousands", kDefinite, 15000,
                              At(kAsn1MaxDepth + 1, kAsn1TooDeep)},
                    DepthCase{"IndefiniteAtTheLimit", kIndefinite, kDeepestAllowed, 0},
                    DepthCase{"IndefiniteOneBeyond", kIndefinite, kDeepestAllowed + 1,
                              At(kAsn1MaxDepth + 1, kAsn1TooDeep)},
                    DepthCase{"IndefiniteHundredThousand", kIndefinite, 100000,
                              At(kAsn1MaxDepth + 1, kAsn1TooDeep)}),
    [](const testing::TestParamInfo<DepthCase>& test) { return std::string(test.param.name); });

// When skipping starts at kAsn1MaxDepth, the element at that depth is reported but not entered.
// The ten levels inside it therefore raise no error, and nothing deeper is reported.
TEST(Asn1WalkDepthTest, ElementsSkippedAtTheLimitAreNoError) {
  const Bytes bytes = test::NestedDefinite(kDeepestAllowed + 10);
  DepthProbe probe;
  probe.skipFrom = kAsn1MaxDepth;
  EXPECT_EQ(Asn1Walk(bytes.data(), bytes.size(), probe), 0);
  EXPECT_EQ(probe.deepest, kAsn1MaxDepth);
}

}  // namespace
}  // namespace orvane
