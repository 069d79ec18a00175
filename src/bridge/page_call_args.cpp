#include "bridge/page_call_args.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvane {
namespace {

// Blanks are ASCII, so they are trimmed alike from UTF-8 and UTF-16.
template <typename Unit>
bool IsWhite(Unit c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Text>
Text Trimmed(Text text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsWhite(text[begin])) ++begin;
  // In place: the member's text is not copied again.
  text.erase(end);
  text.erase(0, begin);
  return text;
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  return text;
}

bool IsIdentifierStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A JSON number as a double, for forms with a fraction or an exponent and
// for integers too large for 64 bits.
std::optional<double> AsDouble(std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

PageCallArgs PageCallArgs::Read(std::string_view argumentText) {
  PageCallArgs args;
  if (argumentText.size() > kMaxAnsweredArgumentTextBytes) return args;
  std::vector<JsonSpan> elements;
  if (!ScanJsonArray(argumentText, kMaxArgumentNesting, elements) || elements.size() < 2) return args;
  // Only a string carries the arguments' text; an array or object there has none.
  const JsonSpan& inner = elements[1];
  if (inner.kind != JsonKind::kString) return args;
  DecodeJsonString(argumentText.substr(inner.begin, inner.length), args.text_);
  if (!ScanJsonObject(args.text_, kMaxArgumentNesting, args.members_)) {
    args.text_.clear();
    args.members_.clear();
    return args;
  }
  args.valid_ = true;
  if (argumentText.size() > kMaxArgumentTextBytes) {
    // Too long for a command to read: only the callback is kept, so the
    // page hears the command's answer to arguments it cannot read.
    args.overBoundCallback_ = args.CallbackName();
    args.valid_ = false;
    std::string().swap(args.text_);
    std::vector<JsonMember>().swap(args.members_);
  }
  return args;
}

const JsonMember* PageCallArgs::Member(std::string_view name) const {
  if (!valid_) return nullptr;
  // As with any JSON reader that keeps one value per name, the last one counts.
  for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
    const std::string_view raw = Raw(member->key);
    const std::string_view plain = raw.substr(1, raw.size() - 2);
    if (plain.find('\\') == std::string_view::npos) {
      if (plain == name) return &*member;
      continue;
    }
    std::string key;
    DecodeJsonString(raw, key);
    if (key == name) return &*member;
  }
  return nullptr;
}

std::optional<std::u16string> PageCallArgs::String(const char* name, Trim trim) const {
  const JsonMember* member = Member(name);
  if (!member || member->value.kind != JsonKind::kString) return std::nullopt;
  std::u16string text;
  DecodeJsonString(Raw(member->value), text);
  return trim == Trim::kYes ? Trimmed(std::move(text)) : text;
}

std::optional<std::string> PageCallArgs::Utf8String(const char* name, Trim trim) const {
  const JsonMember* member = Member(name);
  if (!member || member->value.kind != JsonKind::kString) return std::nullopt;
  std::string text;
  DecodeJsonString(Raw(member->value), text);
  return trim == Trim::kYes ? Trimmed(std::move(text)) : text;
}

std::optional<std::string_view> PageCallArgs::Utf8View(const char* name, Trim trim, std::string& storage) const {
  const JsonMember* member = Member(name);
  if (!member || member->value.kind != JsonKind::kString) return std::nullopt;
  const std::string_view raw = Raw(member->value);
  std::string_view text = raw.substr(1, raw.size() - 2);
  if (text.find('\\') != std::string_view::npos) {
    DecodeJsonString(raw, storage);
    text = storage;
  }
  return trim == Trim::kYes ? TrimmedView(text) : text;
}

template <typename Integer>
std::optional<Integer> PageCallArgs::WholeNumber(const char* name) const {
  const JsonMember* member = Member(name);
  if (!member || member->value.kind != JsonKind::kNumber) return std::nullopt;
  const std::string_view token = Raw(member->value);
  const bool integral = token.find_first_of(".eE") == std::string_view::npos;
  if (integral) {
    Integer value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc() && end == token.data() + token.size()) return value;
    if (error != std::errc::result_out_of_range) return std::nullopt;
  }
  // A real number stands for an integer when it has no fraction and lies in range.
  const std::optional<double> real = AsDouble(token);
  if (!real || std::trunc(*real) != *real) return std::nullopt;
  const double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  // max() + 1 is exact as a double where max() may not be.
  const double beyond = static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0;
  if (*real < lowest || *real >= beyond) return std::nullopt;
  return static_cast<Integer>(*real);
}

std::optional<std::int32_t> PageCallArgs::Int32(const char* name) const {
  return WholeNumber<std::int32_t>(name);
}

std::optional<std::uint32_t> PageCallArgs::UInt32(const char* name) const {
  return WholeNumber<std::uint32_t>(name);
}

std::optional<std::uint64_t> PageCallArgs::UInt64(const char* name) const {
  return WholeNumber<std::uint64_t>(name);
}

std::optional<std::u16string> PageCallArgs::CallbackName() const {
  if (overBoundCallback_) return overBoundCallback_;
  std::optional<std::u16string> name = String("callbackName", Trim::kNo);
  if (!name || !IsCallableName(*name)) return std::nullopt;
  return name;
}

bool IsCallableName(std::u16string_view name) {
  constexpr std::size_t kMaxNameLength = 256;
  if (name.empty() || name.size() > kMaxNameLength) return false;
  std::size_t i = 0;
  while (true) {
    if (i >= name.size() || !IsIdentifierStart(name[i])) return false;
    while (i < name.size() && (IsIdentifierStart(name[i]) || IsDigit(name[i]))) ++i;
    while (i < name.size() && name[i] == u'[') {
      const std::size_t digits = ++i;
      while (i < name.size() && IsDigit(name[i])) ++i;
      if (i == digits || i >= name.size() || name[i] != u']') return false;
      ++i;
    }
    if (i == name.size()) return true;
    if (name[i] != u'.') return false;
    ++i;
  }
}

}  // namespace orvane
