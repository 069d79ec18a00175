#include "json_text.h"

#include <exception>
#include <memory>

namespace orvane::velbrow {

std::optional<Json::Value> ParseJson(std::string_view text) {
  try {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["stackLimit"] = kJsonDepthLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    // jsoncpp throws when the depth limit is passed.
    return std::nullopt;
  }
}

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
