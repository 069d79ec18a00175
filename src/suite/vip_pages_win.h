// The suite's VIP pay and detail pages, shown by one of the suite's tools.
#pragma once

#include <string>

namespace orvane {

// 1 when the tool was started with the page, else 0. from is the page's
// caller tag.
int OpenPayPage(const std::wstring& from);
int OpenDetailPage(const std::wstring& from);

}  // namespace orvane
