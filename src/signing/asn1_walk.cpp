#include "signing/asn1_walk.h"

#include "base/byte_order.h"

namespace orvane {
namespace {

constexpr std::uint8_t kConstructed = 0x20;
constexpr std::uint8_t kEndOfContents = 0x00;

// A level either runs out and its parent goes on, or ends the whole walk
// (a stop asked by the callback, or an error) with a result.
struct LevelEnd {
  bool endsWalk = false;
  int result = 0;
};

LevelEnd Failed(int depth, int code) { return {true, depth * 0x10000 + code}; }

class Walker {
 public:
  explicit Walker(IASN1ParserCallback& callback) : callback_(callback) {}

  // The elements of [bytes, bytes + size), the first of them at depth.
  LevelEnd WalkLevel(const std::uint8_t* bytes, std::size_t size, int depth) {
    // Indefinite lengths opened on this level and not yet closed; their
    // contents are walked in this same loop, one depth further in.
    int open = 0;
    std::size_t pos = 0;
    while (pos < size) {
      const std::size_t start = pos;
      const std::uint8_t tag = bytes[pos++];
      if (tag == kEndOfContents && open == 0) return {};
      if (pos >= size) return Failed(depth, kAsn1NoLength);
      const std::uint8_t first = bytes[pos++];
      std::size_t length = 0;
      bool indefinite = false;
      if (first < 0x80) {
        length = first;
      } else if (first == 0x81) {
        if (pos >= size) return Failed(depth, kAsn1ShortOneByteLength);
        length = bytes[pos++];
      } else if (first == 0x82) {
        if (size - pos < 2) return Failed(depth, kAsn1ShortTwoByteLength);
        length = ReadBig16(bytes + pos);
        pos += 2;
      } else if (first == 0x80) {
        indefinite = true;
      } else {
        return Failed(depth, kAsn1BadLengthForm);
      }
      if (length > size - pos) return Failed(depth, kAsn1ContentPastEnd);

      if (tag == kEndOfContents) {
        if (indefinite || length != 0) return Failed(depth, kAsn1BadEndOfContents);
        --open;
        --depth;
        continue;
      }
      const bool constructed = (tag & kConstructed) != 0;
      // Only a constructed element can be closed by an end-of-contents.
      if (indefinite && !constructed) return Failed(depth, kAsn1BadLengthForm);
      // Each definite level is one recursion: the bound keeps crafted
      // nesting from exhausting the stack.
      if (depth > kAsn1MaxDepth) return Failed(depth, kAsn1TooDeep);

      const std::uint8_t* content = bytes + pos;
      const std::size_t header = pos - start;
      const std::uint32_t flags =
          callback_.OnElement(depth, tag, length, content, header + length, bytes + start);
      if (flags & kAsn1Stop) {
        const int code = static_cast<int>(flags & kAsn1CodeMask);
        return {true, code == 0 ? 0 : depth * 0x10000 + code};
      }
      if (constructed && indefinite) {
        // Its end is known only by walking it, so it is entered even when
        // the callback would rather skip it.
        ++open;
        ++depth;
        continue;
      }
      if (constructed && !(flags & kAsn1SkipChildren) && length > 0) {
        const LevelEnd inner = WalkLevel(content, length, depth + 1);
        if (inner.endsWalk) return inner;
      }
      pos += length;
    }
    if (open > 0) return Failed(depth, kAsn1NoTag);
    return {};
  }

 private:
  IASN1ParserCallback& callback_;
};

}  // namespace

int Asn1Walk(const std::uint8_t* bytes, std::size_t length, IASN1ParserCallback& callback) {
  if (bytes == nullptr) return 0;
  return Walker(callback).WalkLevel(bytes, length, 0).result;
}

}  // namespace orvane
