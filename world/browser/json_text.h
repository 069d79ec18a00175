// JSON texts for the engine, written compact on one line, and reading string
// members of what it sends (read with base/json_document).
#pragma once

#include <json/json.h>

#include <optional>
#include <string>

namespace orvane::velbrow {

// The engine's messages nest a few levels; anything deeper is refused.
inline constexpr int kJsonDepthLimit = 64;

// One line, non-ASCII written as \u escapes so any byte string stays valid.
std::string WriteJson(const Json::Value& value);

// The member when it is a string, else nothing.
std::optional<std::string> StringMember(const Json::Value& object, const char* name);

}  // namespace orvane::velbrow
