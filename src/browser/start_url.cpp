#include "browser/start_url.h"

#include "base/utf_convert.h"

namespace orvane {

std::wstring ComposeStartUrl(std::string_view webHost, std::uint32_t tick,
                             std::wstring_view appName, std::wstring_view extParam) {
  std::wstring url = L"https://";
  url += AsciiToWide(webHost);
  url += L"/orvane.html?t=";
  url += std::to_wstring(tick);
  url += L"&appname=";
  url += appName;
  url += extParam;
  return url;
}

}  // namespace orvane
