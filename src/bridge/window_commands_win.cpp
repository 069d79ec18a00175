/*
 * Registers the page commands that act on the window or ask about it: show, drag, minimize, close,
 * window state, screen size, program name and version. Each lambda that touches the window holds a
 * reference to it, so the window must outlive the dispatcher. Close defers its work until after
 * the reply has reached the page.
 */
#include <windows.h>

#include <string>

#include "base/module_path_win.h"
#include "base/utf_convert.h"
#include "bridge/command_table_win.h"
#include "bridge/page_window.h"
#include "bridge/system_facts_win.h"

namespace orvane {
namespace {

struct PageSize {
  int width = 0;
  int height = 0;
  bool forceBottomRight = false;
};

// Width and height count only as a pair of ints; "force_rb" only beside them.
PageSize ReadPageSize(const PageCallArgs& args) {
  // Int32 also takes a real number without a fraction, so 400.0 reads as 400. Values out of int32
  // range read as absent.
  const auto width = args.Int32("width");
  const auto height = args.Int32("height");
  // If either dimension is missing, the result is {0, 0, false}, and force_rb is then ignored. For
  // example, {"width":400} gives zeros.
  if (!width || !height) return {};
  // {"width":400,"height":300,"force_rb":1} gives {400, 300, true}. Any nonzero integer sets the
  // flag.
  return {*width, *height, args.Int32("force_rb").value_or(0) != 0};
}

}  // namespace

void AddWindowCommands(BridgeDispatcher& dispatcher, PageWindow& window) {
  dispatcher.Add("Show", [&window](const PageCallArgs& args) {
    const PageSize size = ReadPageSize(args);
    // Show is called even when the size was unreadable, with width and height 0.
    window.Show(size.width, size.height, size.forceBottomRight);
    return CommandResult();
  });
  dispatcher.Add("GetScreenSize", [](const PageCallArgs&) { return Answer("GetScreenSize", ScreenSizeText()); });
  dispatcher.Add("GetWindowState", [&window](const PageCallArgs&) {
    // kComma makes the data read "iconic":0,"focus":1, with no blank after the comma.
    ReplyData data(ReplyData::Separator::kComma);
    data.Number("iconic", window.IsMinimized() ? 1 : 0).Number("focus", window.IsForeground() ? 1 : 0);
    return CommandResult(data);
  });
  dispatcher.Add("MoveStart", [&window](const PageCallArgs&) {
    window.BeginDrag();
    return CommandResult();
  });
  dispatcher.Add("MoveEnd", [&window](const PageCallArgs&) {
    window.EndDrag();
    return CommandResult();
  });
  dispatcher.Add("GetAppName", [](const PageCallArgs&) { return Answer("GetAppName", ToPageText(ProgramBaseName())); });
  dispatcher.Add("GetAppVersion", [](const PageCallArgs&) { return Answer("GetAppVersion", AppVersionText()); });
  dispatcher.Add("Minimize", [&window](const PageCallArgs&) {
    window.Minimize();
    return CommandResult();
  });
  // The reply reaches the page first; the window closes after it.
  dispatcher.Add("Close", [&window](const PageCallArgs&) {
    // The close runs after the dispatcher has sent this empty reply. Closing inside the command
    // would end the window before the page was answered.
    return CommandResult().AfterReply([&window] { window.Close(); });
  });
}

}  // namespace orvane
