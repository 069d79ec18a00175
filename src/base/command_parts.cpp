#include "base/command_parts.h"

namespace orvane {
namespace {

// Where the arguments start: one past the first space outside quotes, or
// the end of the text.
std::size_t ArgumentsStart(std::wstring_view command) {
  bool quoted = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == L' ' && !quoted) return i + 1;
    if (command[i] == L'"') quoted = !quoted;
  }
  return command.size();
}

}  // namespace

std::wstring_view CommandArguments(std::wstring_view command) {
  return command.substr(ArgumentsStart(command));
}

std::wstring_view CommandProgram(std::wstring_view command) {
  const std::size_t start = ArgumentsStart(command);
  if (start < command.size()) return command.substr(0, start - 1);
  // No arguments: only a space that ends the text goes.
  if (!command.empty() && command.back() == L' ') command.remove_suffix(1);
  return command;
}

std::wstring_view UnquoteSpaces(std::wstring_view path) {
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') return path.substr(1, path.size() - 2);
  if (path == L"\"") return {};
  return path;
}

std::wstring_view UntilNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

}  // namespace orvane
