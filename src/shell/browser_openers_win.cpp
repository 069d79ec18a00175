/*
 * Opens a link in an outside browser. Each path first passes the URL through LinkForCommandLine,
 * then reads the "open" command registered for an association with AssocQueryStringW.
 * OpenWithAssociation splits that command into program and arguments, puts the link into the
 * arguments, and runs the program with ShellExecuteW only when it exists and IsSignedByMaker
 * accepts it. OpenWithDefaultBrowser runs the whole "http" command through RunAsDesktopUser, and
 * otherwise hands the link itself to the shell. OpenUrl tries each entry of kMakerBrowserClasses
 * in order, then the default browser.
 */
#include "shell/browser_openers_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <optional>
#include <string>

#include "base/file_system_win.h"
#include "base/kernel_handle_win.h"
#include "base/process_utils_win.h"
#include "signing/signer_names.h"
#include "base/command_parts.h"
#include "shell/link_text.h"
#include "shell/url_command.h"

namespace orvane {
namespace {

// Registered commands longer than this count as not registered.
constexpr DWORD kCommandCapacity = 359 + 1;

constexpr const wchar_t* kMakerBrowserClasses[] = {L"VelbrowURL", L"VelswiftURL", L"VelswiftXURL"};

std::optional<std::wstring> RegisteredOpenCommand(const wchar_t* association) {
  wchar_t command[kCommandCapacity] = {};
  DWORD length = kCommandCapacity;
  if (FAILED(AssocQueryStringW(0, ASSOCSTR_COMMAND, association, L"open", command, &length))) {
    return std::nullopt;
  }
  return std::wstring(command);
}

// The maker's browsers install outside the suite, per user; what makes one
// trustworthy is the maker's signature on the program itself.
bool IsMakersProgram(const std::wstring& path) {
  return IsExistingFile(path) && IsSignedByMaker(path);
}

bool ShellOpen(const std::wstring& file, const std::wstring& parameters) {
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", file.c_str(),
                                         parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                                         SW_SHOWDEFAULT);
  // ShellExecuteW reports success with a value above 32, and smaller values are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

bool OpenWithAssociation(const wchar_t* association, const std::wstring& url) {
  const std::optional<std::wstring> link = LinkForCommandLine(url);
  if (!link) return false;
  const std::optional<std::wstring> command = RegisteredOpenCommand(association);
  if (!command) return false;
  const std::wstring arguments = InsertUrl(CommandArguments(*command), *link);
  const std::wstring program(UnquoteSpaces(CommandProgram(*command)));
  // The signature is checked on the program path taken from the registered command, so nothing
  // runs from a registration that fails the check.
  if (!IsMakersProgram(program)) return false;
  return ShellOpen(program, arguments);
}

bool OpenWithDefaultBrowser(const std::wstring& url) {
  const std::optional<std::wstring> link = LinkForCommandLine(url);
  if (!link) return false;
  if (const std::optional<std::wstring> command = RegisteredOpenCommand(L"http")) {
    std::wstring commandLine = InsertUrl(*command, *link);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (RunAsDesktopUser(nullptr, commandLine.data(), &startup, &process)) {
      // The browser is not waited for.
      const KernelHandle startedProcess(process.hProcess);
      const KernelHandle startedThread(process.hThread);
      return true;
    }
  }
  // Reached when no "http" command is registered or it could not be started, and the link itself
  // is then handed to ShellExecuteW.
  return ShellOpen(*link, std::wstring());
}

bool OpenUrl(const std::wstring& url) {
  for (const wchar_t* association : kMakerBrowserClasses) {
    if (OpenWithAssociation(association, url)) return true;
  }
  return OpenWithDefaultBrowser(url);
}

}  // namespace orvane
