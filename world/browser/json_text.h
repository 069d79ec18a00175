// JSON texts from and for the engine: parsed with a depth limit, written
// compact on one line.
#pragma once

#include <json/json.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvane::velbrow {

// The engine's messages nest a few levels; anything deeper is refused.
inline constexpr int kJsonDepthLimit = 64;

// Nothing when the text is not JSON or nests deeper than the limit.
std::optional<Json::Value> ParseJson(std::string_view text);

// One line, non-ASCII written as \u escapes so any byte string stays valid.
std::string WriteJson(const Json::Value& value);

// The member when it is a string, else nothing.
std::optional<std::string> StringMember(const Json::Value& object, const char* name);

}  // namespace orvane::velbrow
