#include "bridge/page_call_args.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include <json/reader.h>

#include "app/utf_convert.h"

namespace orvane {
namespace {

// One reader per thread (a reader keeps state while it parses): comments
// allowed, depth bounded.
Json::CharReader& Reader() {
  thread_local const std::unique_ptr<Json::CharReader> reader = [] {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["stackLimit"] = kMaxArgumentNesting;
    builder["collectComments"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
  }();
  return *reader;
}

bool Parse(std::string_view text, Json::Value& value) {
  if (text.size() > kMaxArgumentTextBytes) return false;
  std::string errors;
  try {
    return Reader().parse(text.data(), text.data() + text.size(), &value, &errors);
  } catch (const std::exception&) {
    // The reader throws when input nests past its limit.
    return false;
  }
}

bool IsWhite(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string Trimmed(std::u16string text) {
  std::size_t end = text.size();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsWhite(text[begin])) ++begin;
  return text.substr(begin, end - begin);
}

// A real number stands for an integer when it has no fraction and lies in range.
template <typename Integer>
std::optional<Integer> WholeNumber(const Json::Value& value) {
  if (value.isInt64() && !value.isUInt64()) {
    const Json::Int64 n = value.asInt64();
    if (n >= static_cast<Json::Int64>(std::numeric_limits<Integer>::min()) &&
        (n < 0 || static_cast<Json::UInt64>(n) <= std::numeric_limits<Integer>::max())) {
      return static_cast<Integer>(n);
    }
    return std::nullopt;
  }
  if (value.isUInt64()) {
    const Json::UInt64 n = value.asUInt64();
    if (n <= static_cast<Json::UInt64>(std::numeric_limits<Integer>::max())) return static_cast<Integer>(n);
    return std::nullopt;
  }
  if (value.isDouble()) {
    const double d = value.asDouble();
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // Compare against the limits as doubles; the upper bound is exclusive
    // because max() + 1 is exactly representable while max() may not be.
    const double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    const double beyond = static_cast<double>(std::numeric_limits<Integer>::max()) + 1.0;
    if (d < lowest || d >= beyond) return std::nullopt;
    return static_cast<Integer>(d);
  }
  return std::nullopt;
}

bool IsIdentifierStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

PageCallArgs PageCallArgs::Read(std::string_view argumentText) {
  PageCallArgs args;
  Json::Value root;
  if (!Parse(argumentText, root) || !root.isArray() || root.size() < 2) return args;
  // Only a string carries the arguments' text; an array or object there has none.
  const Json::Value& inner = root[1];
  if (!inner.isString()) return args;
  const char* begin = nullptr;
  const char* end = nullptr;
  if (!inner.getString(&begin, &end)) return args;
  Json::Value object;
  if (!Parse(std::string_view(begin, static_cast<std::size_t>(end - begin)), object) ||
      !object.isObject()) {
    return args;
  }
  args.valid_ = true;
  args.object_ = std::move(object);
  return args;
}

const Json::Value* PageCallArgs::Member(const char* name) const {
  if (!valid_) return nullptr;
  return object_.find(name, name + std::char_traits<char>::length(name));
}

std::optional<std::u16string> PageCallArgs::String(const char* name, Trim trim) const {
  const Json::Value* value = Member(name);
  if (!value || !value->isString()) return std::nullopt;
  const char* begin = nullptr;
  const char* end = nullptr;
  value->getString(&begin, &end);
  std::u16string text = Utf8ToUtf16(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  return trim == Trim::kYes ? Trimmed(std::move(text)) : text;
}

std::optional<std::int32_t> PageCallArgs::Int32(const char* name) const {
  const Json::Value* value = Member(name);
  return value ? WholeNumber<std::int32_t>(*value) : std::nullopt;
}

std::optional<std::uint32_t> PageCallArgs::UInt32(const char* name) const {
  const Json::Value* value = Member(name);
  return value ? WholeNumber<std::uint32_t>(*value) : std::nullopt;
}

std::optional<std::uint64_t> PageCallArgs::UInt64(const char* name) const {
  const Json::Value* value = Member(name);
  return value ? WholeNumber<std::uint64_t>(*value) : std::nullopt;
}

std::optional<std::u16string> PageCallArgs::CallbackName() const {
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
