// Finding and answering message boxes that a process shows.
#pragma once

#include <windows.h>

#include <string>

namespace orvane::test {

struct FoundBox {
  HWND window = nullptr;
  std::wstring title;
  std::wstring text;
};

namespace detail {

struct BoxSearch {
  DWORD processId;
  FoundBox found;
};

inline std::wstring WindowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

inline BOOL CALLBACK LongestStatic(HWND child, LPARAM param) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  auto* text = reinterpret_cast<std::wstring*>(param);
  const std::wstring childText = WindowText(child);
  if (lstrcmpiW(className, L"Static") == 0 && childText.size() > text->size()) *text = childText;
  return TRUE;
}

inline BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (owner != search->processId || lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) {
    return TRUE;
  }
  search->found.window = window;
  search->found.title = WindowText(window);
  EnumChildWindows(window, LongestStatic, reinterpret_cast<LPARAM>(&search->found.text));
  return FALSE;
}

}  // namespace detail

// A visible dialog-class window of the process, with its title and message.
inline FoundBox FindMessageBox(DWORD processId) {
  detail::BoxSearch search{processId, {}};
  EnumWindows(detail::FindBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Answers the box as a person pressing OK would.
inline void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

}  // namespace orvane::test
