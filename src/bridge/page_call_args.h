// The arguments of one page call: a JSON array whose element 1 is the text
// of a JSON object holding the named members.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "base/json_scan.h"

namespace orvane {

// Deeper JSON than this counts as invalid arguments.
inline constexpr int kMaxArgumentNesting = 32;
// Longer argument texts count as invalid arguments: the command answers as
// to arguments it cannot read, and the page hears that answer.
inline constexpr std::size_t kMaxArgumentTextBytes = 16u << 20;
// Longer still, only the callback is looked for, up to this; beyond it the
// call is not read at all (no runtime carries that much).
inline constexpr std::size_t kMaxAnsweredArgumentTextBytes = 64u << 20;

enum class Trim { kNo, kYes };

class PageCallArgs {
 public:
  // Parses the argument text; invalid text gives arguments whose members
  // are all absent.
  static PageCallArgs Read(std::string_view argumentText);

  bool valid() const { return valid_; }

  // A string member, converted from UTF-8; absent when missing or not a string.
  std::optional<std::u16string> String(const char* name, Trim trim) const;
  // The same member in its UTF-8 bytes, for commands that need bytes rather
  // than characters; ill-formed UTF-8 is kept as the page sent it.
  std::optional<std::string> Utf8String(const char* name, Trim trim) const;
  // The same bytes without a copy where the member holds no escape: a view
  // of the arguments' own text, or of storage where escapes were resolved.
  // Valid while both live.
  std::optional<std::string_view> Utf8View(const char* name, Trim trim, std::string& storage) const;
  // Numbers: a JSON integer in range, or a real number without fraction.
  std::optional<std::int32_t> Int32(const char* name) const;
  std::optional<std::uint32_t> UInt32(const char* name) const;
  std::optional<std::uint64_t> UInt64(const char* name) const;
  // The page function that receives the reply; absent when missing, empty,
  // or not a plain name a script can call.
  std::optional<std::u16string> CallbackName() const;

 private:
  // The last member of that name, as JSON text; nothing when absent.
  const JsonMember* Member(std::string_view name) const;
  std::string_view Raw(const JsonSpan& span) const { return std::string_view(text_).substr(span.begin, span.length); }
  template <typename Integer>
  std::optional<Integer> WholeNumber(const char* name) const;

  bool valid_ = false;
  // Over the bound: the callback the page named, its arguments unread.
  std::optional<std::u16string> overBoundCallback_;
  std::string text_;                  // the argument object's JSON text
  std::vector<JsonMember> members_;   // where its members lie in text_
};

// A name a script can call: identifiers joined by dots, each optionally
// followed by numeric indexes ("cb", "app.cbs[3]", "$jsonp_12").
bool IsCallableName(std::u16string_view name);

}  // namespace orvane
