#include "bridge/reply.h"

#include "bridge/json_escape.h"

namespace orvane {
namespace {

void AppendAscii(std::u16string& out, std::string_view text) {
  for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
}

template <typename Number>
void AppendDecimal(std::u16string& out, Number value) {
  AppendAscii(out, std::to_string(value));
}

}  // namespace

void ReplyData::Name(std::string_view name) {
  if (!members_.empty()) members_ += separator_ == Separator::kComma ? u"," : u", ";
  members_ += u'"';
  AppendAscii(members_, name);
  members_ += u"\":";
}

ReplyData& ReplyData::Text(std::string_view name, std::u16string_view value) {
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
