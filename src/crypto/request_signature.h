// The signature the page sends with what Encrypt produced, so that the web
// service can tell the request came through the program.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Appended to every signed text; the service holds the same.
inline constexpr char kSigningSalt[] = "5d8a2e9f0b4c7a1e3f6d9b2c8e0a4f71";

// MD5 of signdata, skey, q and the salt joined without separators, as 32
// upper-case hexadecimal digits. signdata is the page's text in the bytes
// the service also uses for it (the ANSI code page); skey and q are ASCII.
std::string SignEncryptReply(std::string_view signdata, std::string_view skey, std::string_view q);

}  // namespace orvane
