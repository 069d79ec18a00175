// The address of the start page the browser opens first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// https://<web host>/orvane.html?t=<tick>&appname=<program name><extParam>
// The launch parameter is appended as it was given ("&from=link").
std::wstring ComposeStartUrl(std::string_view webHost, std::uint32_t tick,
                             std::wstring_view appName, std::wstring_view extParam);

// http://<web host>/orvane.html: the page the main window names before the
// browser application hands it the start URL.
std::wstring DefaultPageUrl(std::string_view webHost);

}  // namespace orvane
