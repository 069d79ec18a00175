// Texts in the thread's ANSI code page (CP_THREAD_ACP): the bytes that are
// signed, Base64-encoded or handed over by the suite's older modules.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Characters the code page cannot hold become its default character.
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view text);

}  // namespace orvane
