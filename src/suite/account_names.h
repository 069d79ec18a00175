// How the suite's account is named to the page, and how its login token is
// cut into the three page cookies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Shown when neither a nickname nor a user name can be had: "log in again".
inline constexpr char16_t kLoginAgainName[] = u"重新登录";

// The display name from the account's nickname (empty when unread or
// unset) and its user name (nothing when the read failed). A nickname the
// suite made up itself ("VelU" and digits) gives way to the user name, even
// an empty one; without a user name any non-empty nickname stays.
std::u16string ChooseDisplayName(std::u16string_view nickname,
                                 const std::optional<std::u16string>& userName);

struct LoginTokenParts {
  std::u16string q;
  std::u16string t;
  std::u16string s;
};

// The token is "Q=...;T=...;S=...;": each value runs from its key to the
// next ";". Blanks before a key are skipped ("Q=a; T=b; S=c;"). A key that is missing, or whose value is not closed by ";",
// gives an empty part. Keys are matched only where an item starts, so a
// value that happens to hold "S=" is never taken for the S item.
LoginTokenParts SplitLoginToken(std::u16string_view token);

}  // namespace orvane
