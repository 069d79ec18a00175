// Where the VelSafe suite is installed, and whether one of its files may be used.
#pragma once

#include <string>

namespace orvane {

// The suite's install folder, without a trailing backslash; empty when the
// suite is not installed.
std::wstring GetSuiteFolder();

// The suite's file-integrity check: true when the file at fullPath may be
// loaded or started as one of the suite's own.
bool PassesSuiteIntegrityCheck(const std::wstring& fullPath);

}  // namespace orvane
