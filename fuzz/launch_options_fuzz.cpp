// The command line comes from whoever starts the program: any text must
// classify without a fault, and the classification must be consistent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/launch_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes a character, split at NUL, so both widths of wchar_t see
  // characters beyond ASCII.
  std::vector<std::wstring> arguments(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == L'\0') {
      arguments.emplace_back();
    } else {
      arguments.back() += c;
    }
  }
  orvane::LaunchOptions options;
  options.Parse(arguments);
  for (const std::wstring& argument : arguments) {
    const orvane::ClassifiedArgument classified = orvane::ClassifyArgument(argument);
    if (classified.value.size() > argument.size()) __builtin_trap();
  }
  return 0;
}
