// Links and command lines come from the page: whatever the text, a link put
// into a browser's command line never ends its quotes, and the command
// splitter only ever answers parts of the text it was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/command_parts.h"
#include "shell/link_text.h"
#include "shell/url_command.h"

namespace {

bool IsPartOf(std::wstring_view part, std::wstring_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));

  if (const auto link = orvane::LinkForCommandLine(text)) {
    for (const wchar_t c : *link) {
      if (c == L'"' || c <= L' ' || c == 0x7F) __builtin_trap();
    }
    const std::wstring command = orvane::InsertUrl(L"\"C:\\b.exe\" --open \"%1\"", *link);
    // The only quotes are the command's own four.
    std::size_t quotes = 0;
    for (const wchar_t c : command) quotes += c == L'"';
    if (quotes != 4) __builtin_trap();
  }

  const std::wstring_view program = orvane::CommandProgram(text);
  const std::wstring_view arguments = orvane::CommandArguments(text);
  if (!IsPartOf(program, text) || !IsPartOf(arguments, text)) __builtin_trap();
  if (program.size() + arguments.size() > text.size()) __builtin_trap();
  if (!IsPartOf(orvane::UnquoteSpaces(program), program)) __builtin_trap();
  if (!IsPartOf(orvane::UntilNul(text), text)) __builtin_trap();
  return 0;
}
