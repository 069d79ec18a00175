// Commands that start programs: links in the user's browser, the suite's
// feedback tool, and the suite's own vetted programs.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "base/wide_text.h"
#include "bridge/argument_readers_win.h"
#include "bridge/command_table_win.h"
#include "shell/browser_openers_win.h"
#include "base/command_parts.h"
#include "suite/integrity_check_win.h"
#include "suite/suite_folder_win.h"
#include "suite/suite_path_win.h"

namespace orvane {
namespace {

void StartSuiteProgram(const std::wstring& program, const std::wstring& parameters) {
  ShellExecuteW(nullptr, L"open", program.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                nullptr, SW_SHOW);
}

void StartFeedbackTool(const std::wstring& parameters) {
  const std::wstring suiteFolder = GetSuiteFolder();
  if (suiteFolder.empty()) return;
  const std::wstring tool = suiteFolder + L"\\Utils\\VelFeedback.exe";
  if (PassesSuiteIntegrityCheck(tool)) StartSuiteProgram(tool, parameters);
}

// Only programs of the suite's own folder that carry the maker's signature
// are started: the page cannot start anything else.
void RunSuiteCommand(std::wstring_view commandText) {
  const std::wstring_view command = UntilNul(commandText);
  const std::wstring program =
      ExpandSuitePath(TrimWhiteSpace(UnquoteSpaces(CommandProgram(command))));
  if (program.empty() || !PassesSuiteIntegrityCheck(program)) return;
  StartSuiteProgram(program, std::wstring(CommandArguments(command)));
}

}  // namespace

void AddProgramCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("OpenUrl", [](const PageCallArgs& args) {
    OpenUrl(ReadUrlArgument(args));
    return CommandResult();
  });
  dispatcher.Add("Feedback", [](const PageCallArgs& args) {
    const std::wstring parameters = ReadCommandArgument(args);
    if (!parameters.empty()) StartFeedbackTool(parameters);
    return CommandResult();
  });
  dispatcher.Add("RunCmd", [](const PageCallArgs& args) {
    RunSuiteCommand(ReadCommandArgument(args));
    return CommandResult();
  });
}

}  // namespace orvane
