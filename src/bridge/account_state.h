// The account as the page sees it, in GetLoginStatus's reply and in the
// login and logout pushes: "Logined", "UserName", "VID", "UserAvatar".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bridge/reply.h"
#include "suite/account_record.h"

namespace orvane {

inline constexpr char16_t kLoginPushFunction[] = u"_OnUserLoginCallback_listener";
inline constexpr char16_t kLogoutPushFunction[] = u"_OnUserLogoutCallback_listener";

struct PageAccountState {
  int loggedIn = 0;
  std::u16string userName;
  std::u16string vid;
  std::u16string avatarBase64;
};

// The page's account from one copy of the record; avatarBase64 turns the
// avatar file's path into its Base64 text and is asked only for a path.
PageAccountState PageAccountStateFrom(const AccountView& view,
                                      const std::function<std::u16string(const std::u16string&)>& avatarBase64);

// The four members, texts escaped as JSON strings.
ReplyData AccountStateData(const PageAccountState& state);

// function({"Logined":1, "UserName":"...", "VID":"...", "UserAvatar":"..."}).
std::u16string AccountPushScript(std::u16string_view function, const PageAccountState& state);

}  // namespace orvane
