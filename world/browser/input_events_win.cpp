/*
 * Translates window mouse and keyboard messages into parameter objects for the engine's input
 * dispatch calls. Every event reads the modifier state through GetKeyState at translation time.
 * Mouse events also report the held buttons from the message's key-state word. Messages with no
 * counterpart give nothing, so the caller forwards only what comes back.
 */
#include "input_events_win.h"

#include <string>
#include "base/utf_convert.h"

namespace orvane::velbrow {
namespace {

// The engine's modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
int Modifiers() {
  // The high bit of GetKeyState means the key is down. For example, Ctrl and Shift together give 2
  // | 8 = 10.
  int modifiers = 0;
  if (GetKeyState(VK_MENU) & 0x8000) modifiers |= 1;
  if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= 2;
  // Either Windows key counts as Meta; OR-ing both keeps the high bit when either is down.
  if ((GetKeyState(VK_LWIN) | GetKeyState(VK_RWIN)) & 0x8000) modifiers |= 4;
  if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= 8;
  return modifiers;
}

// Buttons held, as the engine counts them: left 1, right 2, middle 4.
int ButtonsHeld(WPARAM wParam) {
  int buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= 1;
  if (wParam & MK_RBUTTON) buttons |= 2;
  if (wParam & MK_MBUTTON) buttons |= 4;
  return buttons;
}

// When several buttons are held a move names one, checked left, right, middle; buttons carries the
// full set.
const char* HeldButtonName(WPARAM wParam) {
  if (wParam & MK_LBUTTON) return "left";
  if (wParam & MK_RBUTTON) return "right";
  if (wParam & MK_MBUTTON) return "middle";
  return "none";
}

Json::Value Mouse(const char* type, const char* button, int x, int y, int clickCount, WPARAM wParam) {
  Json::Value event(Json::objectValue);
  event["type"] = type;
  event["x"] = x;
  event["y"] = y;
  event["button"] = button;
  event["buttons"] = ButtonsHeld(wParam);
  // Moves and wheel use 0, single clicks 1, and a left double-click 2.
  event["clickCount"] = clickCount;
  event["modifiers"] = Modifiers();
  return event;
}

}  // namespace

std::optional<Json::Value> MouseEventFor(UINT message, WPARAM wParam, int x, int y) {
  switch (message) {
    case WM_MOUSEMOVE:
      return Mouse("mouseMoved", HeldButtonName(wParam), x, y, 0, wParam);
    case WM_LBUTTONDOWN:
      return Mouse("mousePressed", "left", x, y, 1, wParam);
    case WM_LBUTTONDBLCLK:
      return Mouse("mousePressed", "left", x, y, 2, wParam);
    case WM_LBUTTONUP:
      return Mouse("mouseReleased", "left", x, y, 1, wParam);
    case WM_RBUTTONDOWN:
      return Mouse("mousePressed", "right", x, y, 1, wParam);
    case WM_RBUTTONUP:
      return Mouse("mouseReleased", "right", x, y, 1, wParam);
    case WM_MBUTTONDOWN:
      return Mouse("mousePressed", "middle", x, y, 1, wParam);
    case WM_MBUTTONUP:
      return Mouse("mouseReleased", "middle", x, y, 1, wParam);
    case WM_MOUSEWHEEL: {
      // A wheel message's wParam holds key state in its low word and the delta in its high word,
      // so only the key state is passed for buttons.
      Json::Value event = Mouse("mouseWheel", "none", x, y, 0, GET_KEYSTATE_WPARAM(wParam));
      event["deltaX"] = 0;
      // One notch (120) scrolls about 100 pixels; up on the wheel is up on the page.
      event["deltaY"] = -GET_WHEEL_DELTA_WPARAM(wParam) * 100 / WHEEL_DELTA;
      return event;
    }
    default:
      return std::nullopt;
  }
}

std::optional<Json::Value> KeyEventFor(UINT message, WPARAM wParam, LPARAM lParam) {
  Json::Value event(Json::objectValue);
  event["modifiers"] = Modifiers();
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      event["type"] = "rawKeyDown";
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      event["type"] = "keyUp";
      break;
    case WM_CHAR: {
      // Each WM_CHAR carries one UTF-16 unit, converted on its own.
      const auto unit = static_cast<wchar_t>(wParam);
      // Control characters travel as their key-down; Enter also as text.
      if (unit < 0x20 && unit != L'\r') return std::nullopt;
      const std::string text = WideToUtf8(std::wstring_view(&unit, 1));
      event["type"] = "char";
      event["text"] = text;
      event["unmodifiedText"] = text;
      return event;
    }
    default:
      return std::nullopt;
  }
  // Only the low byte of wParam is kept as the key code, and both fields carry the same Windows
  // code.
  event["windowsVirtualKeyCode"] = static_cast<int>(wParam & 0xFFu);
  event["nativeVirtualKeyCode"] = static_cast<int>(wParam & 0xFFu);
  // Bit 30 of lParam is the previous key state, so a key-down with it set is a repeat. Only
  // WM_KEYDOWN is checked, so system key-downs never report repeat.
  event["autoRepeat"] = message == WM_KEYDOWN && (lParam & 0x40000000) != 0;
  event["isSystemKey"] = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
  return event;
}

}  // namespace orvane::velbrow
