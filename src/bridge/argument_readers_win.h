// The argument members several commands share.
#pragma once

#include <string>

#include "bridge/page_call_args.h"

namespace orvane {

// "url": as given; empty when absent or not a string.
std::wstring ReadUrlArgument(const PageCallArgs& args);

// "cmd": trimmed; empty when absent or not a string.
std::wstring ReadCommandArgument(const PageCallArgs& args);

// "filepath": trimmed and expanded (ExpandSuitePath); empty when absent, not
// a string, or not expandable.
std::wstring ReadFilePathArgument(const PageCallArgs& args);

}  // namespace orvane
