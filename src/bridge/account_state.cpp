/*
 * Builds the page's view of the account from one AccountView and writes it either as reply data or
 * as a call to a page push function with one object argument.
 */
#include "bridge/account_state.h"

namespace orvane {

PageAccountState PageAccountStateFrom(const AccountView& view,
                                      const std::function<std::u16string(const std::u16string&)>& avatarBase64) {
  PageAccountState state;
  state.loggedIn = view.loggedIn;
  state.userName = view.displayName;
  state.vid = view.vid;
  // The avatar converter is not called for an empty path, which leaves avatarBase64 empty.
  if (!view.avatarPath.empty()) state.avatarBase64 = avatarBase64(view.avatarPath);
  return state;
}

ReplyData AccountStateData(const PageAccountState& state) {
  ReplyData data;
  data.Number("Logined", state.loggedIn);
  data.Text("UserName", state.userName);
  data.Text("VID", state.vid);
  data.Text("UserAvatar", state.avatarBase64);
  return data;
}

std::u16string AccountPushScript(std::u16string_view function, const PageAccountState& state) {
  const ReplyData data = AccountStateData(state);
  std::u16string script(function);
  script += u"({";
  script += data.members();
  script += u"})";
  return script;
}

}  // namespace orvane
