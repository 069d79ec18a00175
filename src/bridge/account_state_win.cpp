/*
 * Reads the process's account view and turns its avatar path into Base64 text through page-text
 * conversions.
 */
#include "bridge/account_state_win.h"

#include "base/utf_convert.h"
#include "suite/vel_vip_helper_win.h"

namespace orvane {

PageAccountState CurrentAccountState() {
  return PageAccountStateFrom(CVelVipHelper::Instance().View(), [](const std::u16string& path) {
    return ToPageText(AvatarFileBase64(FromPageText(path)));
  });
}

}  // namespace orvane
