// Finding the maker's browser (Velbrow 6) installed for the desktop user.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace orvane {

// The browser's installer, "<install folder>\<version>\Installer\setup.exe",
// as the registry records it for the desktop user; empty when not installed.
std::wstring FindBrowserSetup();

enum class BrowserCandidateOutcome {
  kNotRecorded,   // the record is absent or empty
  kNoExecutable,  // the folder holds neither Velbrow.exe nor Velbrowcore.exe
  kOnly64Bit,     // its Velbrow.exe is 64-bit and there is no Velbrowcore.exe
  kTaken,         // setup names the install this search settles on
};

// One place the installer records the browser, as the search judged it.
struct BrowserCandidate {
  HKEY root = nullptr;
  std::wstring key;
  const wchar_t* value = L"";
  std::wstring recorded;    // the record's text as read
  std::wstring folder;      // the install folder it names, for folder records
  std::wstring executable;  // the browser executable found there
  std::wstring setup;
  BrowserCandidateOutcome outcome = BrowserCandidateOutcome::kNotRecorded;
};

// The places FindBrowserSetup looks at, in its order (the desktop user's
// first when running as SYSTEM), until visit answers false. FindBrowserSetup
// stops at the first one taken.
void VisitBrowserCandidates(const std::function<bool(const BrowserCandidate&)>& visit);

// The install folder's executables (not tested to exist), or empty.
std::wstring GetBrowserExePath();
std::wstring GetBrowserCorePath();

// "<install folder>\<version>\name" and "<install folder>\name", or empty.
std::wstring VersionFolderFile(const std::wstring& name);
std::wstring AppFolderFile(const std::wstring& name);
// The same for the install whose setup.exe is given.
std::wstring VersionFolderFileOfSetup(const std::wstring& setup, const std::wstring& name);
std::wstring AppFolderFileOfSetup(const std::wstring& setup, const std::wstring& name);

// The browser executable or its core executable exists.
bool IsBrowserInstalled();

// The file's version from its version resource, "a.b.c.d"; empty without one.
std::wstring ReadFileVersionText(const std::wstring& path);

// The desktop user's SID text when this process runs as SYSTEM in the
// desktop's session; empty otherwise. Computed once.
const std::wstring& DesktopUserSid();

}  // namespace orvane
