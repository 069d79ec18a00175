// Putting a URL into a browser's registered command line.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Every "%1" of command replaced by url, verbatim; without one, url is
// appended after one space.
std::wstring InsertUrl(std::wstring_view command, std::wstring_view url);

}  // namespace orvane
