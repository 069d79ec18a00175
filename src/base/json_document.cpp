/*
 * Parses JSON text with a strictly configured jsoncpp reader and turns both a failed parse and a
 * thrown exception into an empty optional.
 */
#include "base/json_document.h"

#include <exception>
#include <memory>
#include <string>

namespace orvane {

std::optional<Json::Value> ParseJsonDocument(std::string_view text, int nestingLimit) {
  try {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = false;
    builder["failIfExtra"] = true;
    // Duplicate keys are accepted. Only comments, trailing text, bad syntax and excess nesting
    // fail.
    builder["rejectDupKeys"] = false;
    builder["stackLimit"] = nestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // The view goes in as a pointer range, so it need not end in a NUL. The error text is ignored.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    // jsoncpp throws when the nesting limit is passed.
    return std::nullopt;
  }
}

}  // namespace orvane
