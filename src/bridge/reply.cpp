#include "bridge/reply.h"

#include <iterator>
#include <type_traits>

#include "bridge/json_escape.h"

namespace orvane {
namespace {

// Decimal digits written straight into the page text.
template <typename Number>
void AppendDecimal(std::u16string& out, Number value) {
  using Magnitude = std::make_unsigned_t<Number>;
  auto magnitude = static_cast<Magnitude>(value);
  bool negative = false;
  if constexpr (std::is_signed_v<Number>) {
    negative = value < 0;
    if (negative) magnitude = static_cast<Magnitude>(Magnitude{0} - magnitude);
  }
  char16_t digits[24];
  char16_t* first = std::end(digits);
  do {
    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = u'-';
  out.append(first, std::end(digits));
}

}  // namespace

void ReplyData::Name(std::string_view name) {
  if (!members_.empty()) members_ += separator_ == Separator::kComma ? u"," : u", ";
  members_ += u'"';
  AppendJsonStringBody(members_, name);
  members_ += u"\":";
}

ReplyData& ReplyData::Text(std::string_view name, std::u16string_view value) {
  Name(name);
  members_ += u'"';
  AppendJsonStringBody(members_, value);
  members_ += u'"';
  return *this;
}

ReplyData& ReplyData::AsciiText(std::string_view name, std::string_view value) {
  Name(name);
  members_ += u'"';
  AppendJsonStringBody(members_, value);
  members_ += u'"';
  return *this;
}

ReplyData& ReplyData::Number(std::string_view name, std::int64_t value) {
  Name(name);
  AppendDecimal(members_, value);
  return *this;
}

ReplyData& ReplyData::Unsigned(std::string_view name, std::uint64_t value) {
  Name(name);
  AppendDecimal(members_, value);
  return *this;
}

std::u16string FormatReply(std::u16string_view callbackName, int code, const ReplyData* data) {
  std::u16string script;
  script.reserve(callbackName.size() + 32 + (data ? data->members().size() : 0));
  script += callbackName;
  script += u"({\"code\":";
  AppendDecimal(script, code);
  if (data && !data->empty()) {
    script += u", \"data\":{";
    script += data->members();
    script += u'}';
  }
  script += u"})";
  return script;
}

}  // namespace orvane
