// Texts in the thread's ANSI code page (CP_THREAD_ACP): the bytes that are
// signed, Base64-encoded or handed over by the suite's older modules.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Characters the code page cannot hold become its default character. Zeros
// inside a text are kept; empty input, or input the system cannot convert,
// gives empty output.
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view text);

// UTF-8 text in the code page: ToAnsi of its wide form. ASCII text is the
// same bytes in every ANSI code page and comes back as it is (moved, not
// copied), without the trip through wide text.
std::string Utf8ToAnsi(std::string text);

}  // namespace orvane
