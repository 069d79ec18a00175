// The main window's class and title, by which instances find each other.
#pragma once

namespace orvane {

inline constexpr wchar_t kMainWindowClass[] = L"VelOrvane";
inline constexpr wchar_t kMainWindowTitle[] = L"Orvane";

}  // namespace orvane
