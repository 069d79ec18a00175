// The installed suite's edition and whether its account panel is usable.
#pragma once

namespace orvane {

// The installed edition's bit set, decided once per process from the files
// in the suite folder (0 without the suite).
unsigned DetectSuiteEdition();

// The user runs the suite's speed edition (HKCU "SOFTWARE\VelSafe",
// DWORD "safe_kvik" non-zero).
bool IsSpeedEdition();

// 1 when the suite's account components are all new enough for the
// account panel, else 0. Checked afresh at every call.
int IsIdPanelUsable();

}  // namespace orvane
