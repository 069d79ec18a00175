// JSON texts for the engine, written compact on one line, and reading string
// members of what it sends (read with base/json_document).
#pragma once

#include <json/json.h>

#include <optional>
#include <string>
#include <string_view>

namespace orvane::velbrow {

// The engine's messages nest a few levels; anything deeper is refused.
inline constexpr int kJsonDepthLimit = 64;

// One line, non-ASCII written as \u escapes so any byte string stays valid.
std::string WriteJson(const Json::Value& value);

// Appends text as a JSON string, quotes included, written as WriteJson
// writes the text's UTF-8 (ASCII only; an unpaired surrogate becomes
// U+FFFD), in one pass: a page's large script goes straight from the
// application's wide text into the engine's message.
void AppendJsonString(std::string& out, std::wstring_view text);

// The member when it is a string, else nothing.
std::optional<std::string> StringMember(const Json::Value& object, const char* name);

}  // namespace orvane::velbrow
