/*
 * Registers GetMid2 and GetMid, each giving a one-member reply named after its command, with the
 * suite's identifier as page text.
 */
#include "bridge/command_table_win.h"
#include "base/utf_convert.h"
#include "suite/machine_ids_win.h"

namespace orvane {

void AddMachineIdCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("GetMid2", [](const PageCallArgs&) {
    ReplyData data;
    data.Text("GetMid2", ToPageText(GetMid2()));
    return CommandResult(data);
  });
  dispatcher.Add("GetMid", [](const PageCallArgs&) {
    ReplyData data;
    data.Text("GetMid", ToPageText(GetMid()));
    return CommandResult(data);
  });
}

}  // namespace orvane
