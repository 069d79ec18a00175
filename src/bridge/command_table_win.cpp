#include "bridge/command_table_win.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "bridge/page_window.h"

namespace orvane {
namespace {

enum class Empty { kText, kNumber };

// A command whose service arrives with later work: it answers with its data
// members, empty or 0, so the page already sees the reply's shape.
Command EmptyAnswer(std::initializer_list<std::pair<const char*, Empty>> members) {
  std::vector<std::pair<const char*, Empty>> shape(members);
  return [shape](const PageCallArgs&) {
    if (shape.empty()) return CommandResult();
    ReplyData data;
    for (const auto& [name, kind] : shape) {
      if (kind == Empty::kText) {
        data.Text(name, u"");
      } else {
        data.Number(name, 0);
      }
    }
    return CommandResult(data);
  };
}

}  // namespace

void AddBridgeCommands(BridgeDispatcher& dispatcher, PageWindow& window) {
  AddWindowCommands(dispatcher, window);
  AddMachineIdCommands(dispatcher);
  AddProgramCommands(dispatcher);
  AddFileCommands(dispatcher);
  AddRegistryNumberCommands(dispatcher);
  AddRegistryTextCommand(dispatcher);
  dispatcher.Add("GetLoginStatus", EmptyAnswer({{"Logined", Empty::kNumber},
                                                {"UserName", Empty::kText},
                                                {"VID", Empty::kText},
                                                {"UserAvatar", Empty::kText}}));
  dispatcher.Add("OpenLoginDialog", EmptyAnswer({{"OpenLoginDialog", Empty::kNumber}}));
  dispatcher.Add("Logout", EmptyAnswer({{"Logout", Empty::kNumber}}));
  dispatcher.Add("OpenChargeDialog", EmptyAnswer({{"OpenChargeDialog", Empty::kNumber}}));
  dispatcher.Add("OpenVipEquityPage", EmptyAnswer({{"OpenVipEquityPage", Empty::kNumber}}));
  AddShortcutCommand(dispatcher);
  AddCryptoCommands(dispatcher);
  AddSystemFactCommands(dispatcher);
  AddEnvironmentStateCommand(dispatcher);
}

}  // namespace orvane
