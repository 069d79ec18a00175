// The account's three page cookies ("Q", "T", "S"), so that the page's own
// server calls are made as the logged-in user: what is set where, and how
// each cookie record's fields are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct AccountCookie {
  std::u16string url;
  std::u16string name;
  std::u16string value;
};

// Six cookies: Q, T and S for the page's URL, then the same three with the
// cookie domain itself as the URL. Empty values clear them.
std::vector<AccountCookie> AccountCookiePlan(std::u16string_view pageUrl, std::u16string_view cookieDomain,
                                             std::u16string_view q, std::u16string_view t,
                                             std::u16string_view s);

// A value longer than this many UTF-16 units, or whose UTF-8 (the form the
// records carry) is longer than the short record's value field holds, does
// not fit the short record and travels whole in a long one as well.
inline constexpr std::size_t kShortCookieValueUnits = 254;
// The short record's value field: 256 bytes, the last one its zero.
inline constexpr std::size_t kShortCookieValueBytes = 255;
bool NeedsLongCookieRecord(std::u16string_view value);

// One year (365 days) after now, as UTC "YYYY-MM-DDTHH:MM:SS.000Z".
std::string CookieExpiryText(std::int64_t nowSeconds);

// Writes text into a fixed field: cut to size - 1 bytes, the rest zero.
void WriteCookieField(char* field, std::size_t size, std::string_view text);

}  // namespace orvane
