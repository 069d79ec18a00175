#include "json_text.h"

namespace orvane::velbrow {

std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = false;
  return Json::writeString(builder, value);
}

std::optional<std::string> StringMember(const Json::Value& object, const char* name) {
  if (!object.isObject()) return std::nullopt;
  const Json::Value& member = object[name];
  if (!member.isString()) return std::nullopt;
  return member.asString();
}

}  // namespace orvane::velbrow
