// Finding the installed browser's runtime, testing it and loading its entry points.
#pragma once

#include <string>

#include "browser/runtime_interface_win.h"

namespace orvane {

struct RuntimeLoader {
  runtime::ChromeShellFunction mainEntry = nullptr;
  runtime::ChromeShellFunction childEntry = nullptr;
};

RuntimeLoader& TheRuntimeLoader();

// The browser's install folder joined with name; empty when not installed.
std::wstring AppFolderFile(const std::wstring& name);

bool IsBrowserInstalled();
bool IsRuntimeUsable();
bool LoadMainRuntime();
bool LoadChildRuntime();

}  // namespace orvane
