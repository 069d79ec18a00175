// Testing the installed browser's runtime and loading its entry points.
#pragma once

#include <functional>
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

// chrome.dll's file version from which a runtime is taken.
inline constexpr wchar_t kMinimumChromeDllVersion[] = L"10.0.1215.0";

enum class RuntimeVerdict {
  kUsable,
  kMissingFile,    // file: a runtime file that is not there
  kNoBrowser,      // neither browser executable is there
  kNotMakers,      // file: not signed by the maker
  kVersionUnread,  // chrome.dll has no version to read
  kTooOld,         // chrome.dll is below kMinimumChromeDllVersion
};

struct RuntimeJudgement {
  RuntimeVerdict verdict = RuntimeVerdict::kUsable;
  std::wstring file;           // the file the verdict names, the last one looked at
  std::wstring version;        // the runtime's version, as GetRuntimeVersion
  std::wstring chromeVersion;  // chrome.dll's file version, once read
  bool newRuntime = false;
};

// fileOf("name") is "<version folder>\name" of the runtime looked at;
// browserInstalled tells whether its browser executable is there.
using RuntimeFileOf = std::function<std::wstring(const std::wstring& name)>;

// IsRuntimeUsable's test step by step, stopping at the first refusal.
RuntimeJudgement JudgeRuntimeFiles(const RuntimeFileOf& fileOf, const std::function<bool()>& browserInstalled);
// The same for the installed runtime: IsRuntimeUsable is its verdict being kUsable.
RuntimeJudgement JudgeRuntime();

// What LoadMainRuntime asks before it loads: chrome.dll and chrome_elf.dll
// signed by the maker.
RuntimeJudgement JudgeMainRuntimeLibraries(const RuntimeFileOf& fileOf);

// Resolve ChromeShell of chrome.dll (after chrome_elf.dll) or of
// chrome_child.dll; true when resolved, now or before.
bool LoadMainRuntime();
bool LoadChildRuntime();

}  // namespace orvane
