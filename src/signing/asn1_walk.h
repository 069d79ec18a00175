// A walker over DER (and BER's indefinite lengths) that hands every element,
// depth first and in order, to a callback. It works in place on the caller's
// bytes and copies nothing; what to keep is the callback's business.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// Flags a callback returns; 0 means go on.
inline constexpr std::uint32_t kAsn1Stop = 0x10000;          // the low 16 bits are then a code
inline constexpr std::uint32_t kAsn1SkipChildren = 0x20000;  // do not enter this element
inline constexpr std::uint32_t kAsn1CodeMask = 0xFFFF;

// Why a walk failed: the low 16 bits of its result; the bits above hold the
// depth where it happened.
inline constexpr int kAsn1NoTag = 1;               // the bytes ended inside an indefinite length
inline constexpr int kAsn1NoLength = 2;            // a tag without its length byte
inline constexpr int kAsn1BadLengthForm = 3;       // a length form we do not read
inline constexpr int kAsn1ShortTwoByteLength = 4;  // 0x82 without its two bytes
inline constexpr int kAsn1ContentPastEnd = 5;      // content longer than what encloses it
inline constexpr int kAsn1ShortOneByteLength = 6;  // 0x81 without its byte
inline constexpr int kAsn1BadEndOfContents = 7;    // an end-of-contents with content
inline constexpr int kAsn1TooDeep = 8;             // an element deeper than kAsn1MaxDepth

// The deepest level whose elements are reported. An Authenticode signature,
// time-stamp included, nests about twenty levels; anything far deeper is
// crafted to exhaust the stack, since each level is one recursion.
inline constexpr int kAsn1MaxDepth = 64;

class IASN1ParserCallback {
 public:
  // One element: depth 0 for the outermost, its tag byte, its content length
  // (0 for an indefinite length), where its content starts, the length of
  // header and content together, and where its tag byte is. Returns 0,
  // kAsn1Stop | code, or kAsn1SkipChildren.
  virtual std::uint32_t OnElement(int depth, std::uint8_t tag, std::size_t length,
                                  const std::uint8_t* content, std::size_t elementLength,
                                  const std::uint8_t* elementStart) = 0;

 protected:
  ~IASN1ParserCallback() = default;
};

// Walks length bytes. Returns 0 when the bytes ran out cleanly or the callback
// stopped with code 0, else depth * 65536 + code, where code is the
// callback's or one of the kAsn1 codes above.
//
// Lengths are read in the short form and in the long forms 0x81 and 0x82; a
// constructed element may have an indefinite length (0x80), closed by an
// end-of-contents (00 00), which is not reported. A 00 tag outside an
// indefinite length ends its level cleanly: what follows is padding.
int Asn1Walk(const std::uint8_t* bytes, std::size_t length, IASN1ParserCallback& callback);

}  // namespace orvane
