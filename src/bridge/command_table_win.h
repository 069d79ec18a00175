// The bridge's command table: which commands "reader" has, added in their order.
#pragma once

#include "bridge/dispatcher.h"

namespace orvane {

class PageWindow;

// Every command of the bridge object, in the table's order.
void AddBridgeCommands(BridgeDispatcher& dispatcher, PageWindow& window);

// The commands through which the page controls its window and learns about it.
void AddWindowCommands(BridgeDispatcher& dispatcher, PageWindow& window);

// GetMid2 and GetMid: the suite's machine identifiers.
void AddMachineIdCommands(BridgeDispatcher& dispatcher);

// OpenUrl, Feedback and RunCmd: links and the suite's programs.
void AddProgramCommands(BridgeDispatcher& dispatcher);

// IsFileExist and GetFileVersion: files the page names.
void AddFileCommands(BridgeDispatcher& dispatcher);

// GetSystemInfo and IsMuted: facts about the machine.
void AddSystemFactCommands(BridgeDispatcher& dispatcher);

// ReadRegDWORD and ReadRegQWORD: registry numbers, with the page's default.
void AddRegistryNumberCommands(BridgeDispatcher& dispatcher);

// ReadRegSZ: a registry text, as stored.
void AddRegistryTextCommand(BridgeDispatcher& dispatcher);

// CreateShortcut: a desktop link to the program with the page's arguments.
void AddShortcutCommand(BridgeDispatcher& dispatcher);

// Decrypt and Encrypt: the page's exchange with the web service.
void AddCryptoCommands(BridgeDispatcher& dispatcher);

// GetMiniEnvState: the suite's environment state.
void AddEnvironmentStateCommand(BridgeDispatcher& dispatcher);

// GetLoginStatus, OpenLoginDialog and Logout: the suite's account.
void AddAccountCommands(BridgeDispatcher& dispatcher, PageWindow& window);

// OpenChargeDialog and OpenVipEquityPage: the suite's VIP pages.
void AddVipPageCommands(BridgeDispatcher& dispatcher);

}  // namespace orvane
