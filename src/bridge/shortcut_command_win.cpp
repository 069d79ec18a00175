#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <string>

#include "base/module_path_win.h"
#include "base/plain_file_name.h"
#include "base/utf_convert.h"
#include "bridge/command_table_win.h"
#include "campaign/program_records_win.h"
#include "campaign/shell_link_win.h"

namespace orvane {
namespace {

// "<desktop>\<name>", with ".lnk" unless the name has an extension of its
// own; empty when the name would leave the desktop folder.
std::wstring DesktopLinkPath(const std::wstring& name) {
  if (!IsPlainFileName(name)) return {};
  wchar_t desktop[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOP, FALSE)) return {};
  wchar_t path[MAX_PATH] = {};
  if (!PathCombineW(path, desktop, name.c_str())) return {};
  if (!PathAddExtensionW(path, L".lnk") && PathFindExtensionW(path)[0] == L'\0') return {};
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
  return SaveShellLink(spec, link);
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
