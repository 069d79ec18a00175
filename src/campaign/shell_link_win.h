// Writing the desktop's shell links (.lnk) through the shell's own object.
#pragma once

#include <optional>
#include <string>

namespace orvane {

struct ShellLinkSpec {
  std::wstring target;
  std::optional<std::wstring> arguments;    // none: no arguments set
  std::optional<std::wstring> description;  // none: no description set
  // The campaign's links name an icon: iconPath when it is an icon file,
  // else the target's own. Links made for the page name none at all (the
  // shell shows the target's icon).
  bool setIconLocation = false;
  std::wstring iconPath;
};

// Saves the link at linkPath, replacing any; false when any step fails.
// The working folder is the target's folder; the link shows its window normally.
bool SaveShellLink(const ShellLinkSpec& spec, const std::wstring& linkPath);

// Saves the link at linkPath where nothing lies yet or a shell link does
// (its header says so); any other file of that name, or a folder, is left
// as it is and nothing is written: it is somebody's own.
bool SaveShellLinkSparingOtherFiles(const ShellLinkSpec& spec, const std::wstring& linkPath);

// Tells the desktop that the link changed, so it draws the new icon.
void NotifyShellOfLinkChange(const std::wstring& linkPath);

}  // namespace orvane
