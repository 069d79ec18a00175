/*
 * Reads the url, cmd and filepath arguments that several commands share, converting them from page
 * text to wide text.
 */
#include "bridge/argument_readers_win.h"

#include "base/utf_convert.h"
#include "suite/suite_path_win.h"

namespace orvane {

std::wstring ReadUrlArgument(const PageCallArgs& args) {
  // Only url is read untrimmed, unlike cmd and filepath.
  return FromPageText(args.String("url", Trim::kNo).value_or(u""));
}

std::wstring ReadCommandArgument(const PageCallArgs& args) {
  return FromPageText(args.String("cmd", Trim::kYes).value_or(u""));
}

std::wstring ReadFilePathArgument(const PageCallArgs& args) {
  const std::optional<std::u16string> path = args.String("filepath", Trim::kYes);
  if (!path) return {};
  return ExpandSuitePath(FromPageText(*path));
}

}  // namespace orvane
