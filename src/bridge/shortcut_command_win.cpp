#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>

#include "base/module_path_win.h"
#include "base/utf_convert.h"
#include "bridge/command_table_win.h"
#include "campaign/program_records_win.h"
#include "campaign/shell_link_win.h"
#include "campaign/shortcut_file_name.h"

namespace orvane {
namespace {

// "<desktop>\<name>.lnk" (see ShortcutFileName); empty when the name is
// refused or the path would be too long.
std::wstring DesktopLinkPath(const std::wstring& name) {
  const std::wstring file = ShortcutFileName(name);
  if (file.empty()) return {};
  wchar_t desktop[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, FALSE)) return {};
  wchar_t path[MAX_PATH] = {};
  if (!PathCombineW(path, desktop, file.c_str())) return {};
  return path;
}

// A link to this program with the page's arguments, no description and the
// program's own icon.
bool CreateDesktopShortcut(const std::wstring& name, const std::wstring& arguments) {
  const std::wstring program = ProcessImageFileName();
  if (program.empty() || !PathFileExistsW(program.c_str())) return false;
  const std::wstring link = DesktopLinkPath(name);
  if (link.empty()) return false;
  ShellLinkSpec spec;
  spec.target = program;
  spec.arguments = arguments;
  // A page must not be able to replace a user's file that bears the name.
  return SaveShellLinkSparingOtherFiles(spec, link);
}

}  // namespace

void AddShortcutCommand(BridgeDispatcher& dispatcher) {
  dispatcher.Add("CreateShortcut", [](const PageCallArgs& args) {
    const std::wstring name = FromPageText(args.String("name", Trim::kNo).value_or(u"Orvane"));
    const std::wstring arguments = FromPageText(args.String("param", Trim::kNo).value_or(u""));
    if (CreateDesktopShortcut(name, arguments)) {
      WriteIniTime(L"Link", L"CreateTime", NowSeconds());
      RecordProgramPath();
    }
    return CommandResult();
  });
}

}  // namespace orvane
