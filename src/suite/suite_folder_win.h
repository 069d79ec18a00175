// Where the VelSafe suite is installed.
#pragma once

#include <string>

namespace orvane {

// The suite's install folder as the suite's App Paths record stores it, read
// whole however long; empty when the suite is not installed. Component paths
// are formed by appending "\name" to it.
std::wstring GetSuiteFolder();

// The same folder as the edition detection reads it: at most 520 bytes,
// with a trailing backslash.
std::wstring GetSuiteFolderWithBackslash();

// The same folder as the update-configuration fallback reads it: the 32-bit
// registry view, at most 518 bytes.
std::wstring GetSuiteFolder32();

// The sibling antivirus product's folder, with a trailing backslash.
std::wstring GetAntivirusFolderWithBackslash();

}  // namespace orvane
