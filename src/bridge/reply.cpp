/*
 * Builds the script that answers a page call, in the form callback({"code":N, "data":{...}}).
 * ReplyData collects the data members as pieces. Each piece is UTF-16 text that is already
 * escaped, optionally followed by an ASCII value that is escaped only when the members are
 * appended. FormatReply sizes the script once from MembersLength and writes the pieces straight
 * into it.
 */
#include "bridge/reply.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "bridge/json_escape.h"

namespace orvane {
namespace {

// Decimal digits written straight into the page text.
template <typename Number>
void AppendDecimal(std::u16string& out, Number value) {
  using Magnitude = std::make_unsigned_t<Number>;
  // For a signed value the cast wraps a negative number. Subtracting it from zero in unsigned
  // arithmetic then gives the true magnitude, even for the lowest value: int64 min becomes
  // 9223372036854775808.
  auto magnitude = static_cast<Magnitude>(value);
  bool negative = false;
  if constexpr (std::is_signed_v<Number>) {
    negative = value < 0;
    if (negative) magnitude = static_cast<Magnitude>(Magnitude{0} - magnitude);
  }
  // A 64-bit magnitude has at most 20 digits, plus one sign, so 24 units always suffice. Digits
  // are written backwards from the end of the array.
  char16_t digits[24];
  char16_t* first = std::end(digits);
  // The do-while writes one "0" for a value of zero.
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = u'-';
  out.append(first, std::end(digits));
}

}  // namespace

std::u16string& ReplyData::Formed() {
  // A piece that holds an ASCII value ends with it; what follows starts the next.
  if (pieces_.empty() || !pieces_.back().ascii.empty()) pieces_.emplace_back();
  return pieces_.back().formed;
}

void ReplyData::Name(std::string_view name) {
  // This is read before Formed(), which always leaves pieces_ non-empty. Only the very first
  // member goes without a separator.
  const bool first = pieces_.empty();
  std::u16string& formed = Formed();
  // kComma gives "\"a\":1,\"b\":2"; the default gives "\"a\":1, \"b\":2".
  if (!first) formed += separator_ == Separator::kComma ? u"," : u", ";
  formed += u'"';
  AppendJsonStringBody(formed, name);
  formed += u"\":";
}

ReplyData& ReplyData::Text(std::string_view name, std::u16string_view value) {
  Name(name);
  std::u16string& formed = Formed();
  formed += u'"';
  AppendJsonStringBody(formed, value);
  formed += u'"';
  return *this;
}

ReplyData& ReplyData::AsciiText(std::string_view name, std::string value) {
  Name(name);
  // The opening quote goes into the piece that ends with the name. After the value is stored,
  // Formed() starts a new piece, so the closing quote follows the value. With an empty value no
  // new piece is made and both quotes share one piece.
  Formed() += u'"';
  pieces_.back().ascii = std::move(value);
  Formed() += u'"';
  return *this;
}

ReplyData& ReplyData::Number(std::string_view name, std::int64_t value) {
  Name(name);
  AppendDecimal(Formed(), value);
  return *this;
}

ReplyData& ReplyData::Unsigned(std::string_view name, std::uint64_t value) {
  Name(name);
  AppendDecimal(Formed(), value);
  return *this;
}

std::size_t ReplyData::MembersLength() const {
  std::size_t length = 0;
  // An ASCII character escapes to at most six; most need none, and the
  // reply's string grows geometrically should a value need more.
  for (const Piece& piece : pieces_) length += piece.formed.size() + piece.ascii.size();
  return length;
}

void ReplyData::AppendMembers(std::u16string& out) const {
  // The reserve uses unescaped lengths, so an ASCII value that needs escapes makes out grow once
  // more.
  out.reserve(out.size() + MembersLength());
  for (const Piece& piece : pieces_) {
    out += piece.formed;
    // Each piece's ASCII value is escaped here, after its formed text and before the next piece.
    // An empty value adds nothing.
    AppendJsonStringBody(out, piece.ascii);
  }
}

std::u16string ReplyData::members() const {
  std::u16string text;
  AppendMembers(text);
  return text;
}

std::u16string FormatReply(std::u16string_view callbackName, int code, const ReplyData* data) {
  std::u16string script;
  // The 32 units cover the fixed text around the members and the code's digits.
  script.reserve(callbackName.size() + 32 + (data ? data->MembersLength() : 0));
  script += callbackName;
  script += u"({\"code\":";
  AppendDecimal(script, code);
  // With no data, or data without members, the short form is kept: FormatReply(u"cb", 0, nullptr)
  // gives cb({"code":0}).
  if (data && !data->empty()) {
    // With one member the result is cb({"code":0, "data":{"a":1}}).
    script += u", \"data\":{";
    data->AppendMembers(script);
    script += u'}';
  }
  script += u"})";
  return script;
}

}  // namespace orvane
