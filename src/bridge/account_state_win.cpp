#include "bridge/account_state_win.h"

#include "base/page_text_win.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {

PageAccountState CurrentAccountState() {
  CVelVipHelper& account = CVelVipHelper::Instance();
  PageAccountState state;
  state.loggedIn = account.IsLoggedIn() ? 1 : 0;
  state.userName = ToPageText(account.GetDisplayName());
  state.vid = ToPageText(account.GetVid());
  state.avatarBase64 = ToPageText(account.GetAvatarBase64());
  return state;
}

}  // namespace orvane
