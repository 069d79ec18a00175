/*
 * Builds the start page's address: PageUrl joins a scheme, the host and "/orvane.html", and
 * ComposeStartUrl adds the query.
 */
#include "browser/start_url.h"

#include "base/utf_convert.h"

namespace orvane {
namespace {

std::wstring PageUrl(std::wstring_view scheme, std::string_view webHost) {
  std::wstring url(scheme);
  url += AsciiToWide(webHost);
  return url + L"/orvane.html";
}

}  // namespace

std::wstring ComposeStartUrl(std::string_view webHost, std::uint32_t tick,
                             std::wstring_view appName, std::wstring_view extParam) {
  std::wstring url = PageUrl(L"https://", webHost);
  url += L"?t=";
  url += std::to_wstring(tick);
  url += L"&appname=";
  url += appName;
  url += extParam;
  return url;
}

std::wstring DefaultPageUrl(std::string_view webHost) { return PageUrl(L"http://", webHost); }

}  // namespace orvane
