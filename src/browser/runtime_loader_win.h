// Testing the installed browser's runtime and loading its entry points.
#pragma once

#include <string>

#include "browser/browser_install_win.h"
#include "browser/runtime_interface_win.h"

namespace orvane {

struct RuntimeLoader {
  runtime::ChromeShellFunction mainEntry = nullptr;
  runtime::ChromeShellFunction childEntry = nullptr;
};

RuntimeLoader& TheRuntimeLoader();

// The runtime's version: its version folder's name, or chrome.dll's file
// version when that name has no dot; empty without chrome.dll.
std::wstring GetRuntimeVersion();

// Runtimes from this version on need neither chrome_child.dll nor natives_blob.bin.
bool IsNewRuntime();

// The runtime's files are all there, and so is the browser.
bool HasRequiredRuntimeFiles();

// The main process's whole test: files, the maker's signatures, versions.
bool IsRuntimeUsable();

// Resolve ChromeShell of chrome.dll (after chrome_elf.dll) or of
// chrome_child.dll; true when resolved, now or before.
bool LoadMainRuntime();
bool LoadChildRuntime();

}  // namespace orvane
