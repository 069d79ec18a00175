/*
 * Registers the page's account and VIP commands with the bridge dispatcher. Each command name maps
 * to a lambda that calls into the account or VIP page code and wraps the result as the reply under
 * the same name.
 */
#include <windows.h>

#include <ctime>
#include <string>

#include "base/utf_convert.h"
#include "bridge/account_state_win.h"
#include "bridge/command_table_win.h"
#include "bridge/page_window.h"
#include "campaign/program_records_win.h"
#include "suite/vel_vip_helper_win.h"
#include "suite/vip_pages_win.h"

namespace orvane {
namespace {

// "from": as given, empty when absent or not a string.
std::wstring ReadCallerTag(const PageCallArgs& args) {
  // A missing or non-string "from" becomes empty, and the text is not trimmed.
  return FromPageText(args.String("from", Trim::kNo).value_or(u""));
}

// Nothing in the program reads it back; the suite's support does.
void RecordCallLogout() { WriteIniTime(L"Orvane", L"CallLogout", NowSeconds()); }

}  // namespace

// The window is captured by reference, so it must outlive every call of OpenLoginDialog through
// this dispatcher.
void AddAccountCommands(BridgeDispatcher& dispatcher, PageWindow& window) {
  dispatcher.Add("GetLoginStatus",
                 [](const PageCallArgs&) { return CommandResult(AccountStateData(CurrentAccountState())); });
  dispatcher.Add("OpenLoginDialog", [&window](const PageCallArgs&) {
    return Answer("OpenLoginDialog", OpenLoginDialog(reinterpret_cast<HWND>(window.OwnerHandle())));
  });
  dispatcher.Add("Logout", [](const PageCallArgs&) {
    // The logout time is written through AfterReply, after the answer is sent.
    return Answer("Logout", Logout()).AfterReply(&RecordCallLogout);
  });
}

void AddVipPageCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("OpenChargeDialog",
                 [](const PageCallArgs& args) { return Answer("OpenChargeDialog", OpenPayPage(ReadCallerTag(args))); });
  dispatcher.Add("OpenVipEquityPage", [](const PageCallArgs& args) {
    return Answer("OpenVipEquityPage", OpenDetailPage(ReadCallerTag(args)));
  });
}

}  // namespace orvane
