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
  AddAccountCommands(dispatcher, window);
  AddVipPageCommands(dispatcher);
  dispatcher.Add("CreateShortcut", EmptyAnswer({}));
  dispatcher.Add("Decrypt", EmptyAnswer({{"Decrypt", Empty::kText}}));
  dispatcher.Add("Encrypt", EmptyAnswer({{"q", Empty::kText}, {"skey", Empty::kText}, {"sign", Empty::kText}}));
  AddSystemFactCommands(dispatcher);
  dispatcher.Add("GetMiniEnvState", EmptyAnswer({{"State", Empty::kText}, {"CipheredState", Empty::kText}}));
}

}  // namespace orvane
