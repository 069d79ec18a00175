// A name from outside that becomes a file in a folder of our choosing must
// stay in that folder: one plain file name, no path.
#pragma once

#include <string_view>

namespace orvane {

// Not empty, at most 200 characters, no separator, drive or stream colon,
// no control character or character Windows refuses in names, not made of
// dots alone, and not ending in a blank or a dot (Windows would drop them).
bool IsPlainFileName(std::wstring_view name);

}  // namespace orvane
