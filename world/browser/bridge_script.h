// The page side of the bridge. The engine installs one binding function in
// every document; the script below, run at the start of every document,
// takes it away again and, only in a top-level document of the maker's
// origin, puts the "reader" object in its place. Each method of reader
// sends the binding [method name, argument text], and window.close()
// becomes a call of the close binding. Who may call is decided
// again on our side, by the execution context the call came from.
#pragma once

#include <string>
#include <string_view>

namespace orvane::velbrow {

inline constexpr char kBindingName[] = "__velbrowBridge";
// The engine lets a page close only a window that script opened; the
// maker's page closes the application's, so its window.close() is carried
// to the runtime by a second binding.
inline constexpr char kCloseBindingName[] = "__velbrowClose";

// "https://" + the maker's web host, without a default port.
std::string MakerOrigin(std::string_view webHost);

// The document-start script for the given origin.
std::string BridgeScript(std::string_view makerOrigin);

}  // namespace orvane::velbrow
