// The render widget's mouse and keyboard messages as the engine's
// Input.dispatchMouseEvent and Input.dispatchKeyEvent parameters.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <optional>

namespace orvane::velbrow {

// x and y are the widget's client coordinates of the message (wheel
// messages carry screen coordinates; the caller converts them).
std::optional<Json::Value> MouseEventFor(UINT message, WPARAM wParam, int x, int y);

std::optional<Json::Value> KeyEventFor(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvane::velbrow
