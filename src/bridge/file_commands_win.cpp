// Commands that look at files the page names.
#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "bridge/argument_readers_win.h"
#include "bridge/command_table_win.h"
#include "base/utf_convert.h"
#include "suite/executable_image_win.h"
#include "suite/file_version_win.h"

namespace orvane {
namespace {

constexpr std::size_t kThemeVersionCapacity = MAX_PATH;

// An executable's version resource; for any other file, the version the
// suite records for it or its theme marker carries.
std::wstring FileVersionOf(const std::wstring& path) {
  if (path.empty()) return {};
  if (IsExecutableImageFile(path)) return GetFileVersionText(path.c_str());
  wchar_t version[kThemeVersionCapacity] = {};
  if (!GetThemeVersion(path.c_str(), version, kThemeVersionCapacity)) return {};
  return version;
}

}  // namespace

void AddFileCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("IsFileExist", [](const PageCallArgs& args) {
    const std::wstring path = ReadFilePathArgument(args);
    ReplyData data;
    data.Number("IsFileExist", !path.empty() && PathFileExistsW(path.c_str()) ? 1 : 0);
    return CommandResult(data);
  });
  dispatcher.Add("GetFileVersion", [](const PageCallArgs& args) {
    ReplyData data;
    data.Text("GetFileVersion", ToPageText(FileVersionOf(ReadFilePathArgument(args))));
    return CommandResult(data);
  });
}

}  // namespace orvane
