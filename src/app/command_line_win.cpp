/*
 * Splits command text into elements through the shell's CommandLineToArgvW.
 */
#include "app/command_line_win.h"

#include <windows.h>
#include <shellapi.h>

#include "base/local_memory_win.h"

namespace orvane {

std::vector<std::wstring> SplitCommandLine(const wchar_t* commandText) {
  std::vector<std::wstring> elements;
  if (!commandText || !*commandText) return elements;
  int count = 0;
  LocalMemory<wchar_t**> argv(CommandLineToArgvW(commandText, &count));
  // A failed split, signalled by a null array, also gives no elements.
  if (!argv) return elements;
  // Only the count reported by the same call is read from the array.
  for (int i = 0; i < count; ++i) elements.emplace_back(argv.get()[i]);
  return elements;
}

}  // namespace orvane
