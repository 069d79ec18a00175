/*
 * Fills the dispatcher with every bridge command group; the dispatcher matches in the order added,
 * so this call order decides which command wins if two share a name, case aside.
 */
#include "bridge/command_table_win.h"

#include "bridge/page_window.h"

namespace orvane {

void AddBridgeCommands(BridgeDispatcher& dispatcher, PageWindow& window) {
  AddWindowCommands(dispatcher, window);
  AddMachineIdCommands(dispatcher);
  AddProgramCommands(dispatcher);
  AddFileCommands(dispatcher);
  AddRegistryNumberCommands(dispatcher);
  AddRegistryTextCommand(dispatcher);
  AddAccountCommands(dispatcher, window);
  AddVipPageCommands(dispatcher);
  AddShortcutCommand(dispatcher);
  AddCryptoCommands(dispatcher);
  AddSystemFactCommands(dispatcher);
  AddEnvironmentStateCommand(dispatcher);
}

}  // namespace orvane
