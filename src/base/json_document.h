// JSON from outside the program (documents, bundles), read with bounds:
// no comments, a nesting limit, and every error an empty answer.
#pragma once

#include <json/json.h>

#include <optional>
#include <string_view>

namespace orvane {

inline constexpr int kJsonNestingLimit = 64;

// Nothing when the text is not one JSON value (comments and anything after
// the value refused) or nests deeper than nestingLimit.
std::optional<Json::Value> ParseJsonDocument(std::string_view text, int nestingLimit = kJsonNestingLimit);

}  // namespace orvane
