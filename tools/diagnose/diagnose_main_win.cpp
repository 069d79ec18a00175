// orvane-diagnose [--json] [--probe[=SECONDS]] [--program=PATH]: why the mall
// does or does not open, for the user and the support desk. A GUI program
// that shows no window: in a console (or with its output redirected) it
// prints; started without one (a double-click) it writes the report to the
// desktop. Exit status: 0 the mall would open, else the cause's class
// (mall_verdict.h), 2 a wrong command line.
#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <string>

#include "base/com_apartment_win.h"
#include "base/kernel_handle_win.h"
#include "base/module_path_win.h"
#include "base/utf_convert.h"
#include "diagnosis_win.h"
#include "mall_verdict.h"
#include "report_tree.h"

namespace orvane {
namespace {

constexpr wchar_t kUsage[] = L"usage: orvane-diagnose [--json] [--probe[=SECONDS]] [--program=PATH]\n";

struct CommandLine {
  DiagnoseOptions options;
  bool json = false;
  std::wstring program;
  bool valid = true;
};

CommandLine ReadCommandLine(int argc, wchar_t** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::wstring argument = argv[i];
    if (argument == L"--json") {
      line.json = true;
    } else if (argument == L"--probe") {
      line.options.probe = true;
    } else if (argument.starts_with(L"--probe=")) {
      wchar_t* end = nullptr;
      const long seconds = std::wcstol(argument.c_str() + 8, &end, 10);
      line.options.probe = true;
      line.options.probeTimeoutSeconds = static_cast<int>(seconds);
      if (*end != L'\0' || seconds < 1 || seconds > 300) line.valid = false;
    } else if (argument.starts_with(L"--program=") && argument.size() > 10) {
      line.program = argument.substr(10);
    } else {
      line.valid = false;
    }
  }
  return line;
}

// Orvane.exe in this tool's own folder, where the build and the installer put it.
std::wstring ProgramBesideThisTool() {
  std::wstring self = ProcessImageFileName();
  const std::size_t slash = self.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : self.substr(0, slash + 1)) + L"Orvane.exe";
}

bool WriteAll(HANDLE handle, const std::wstring& text) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    DWORD written = 0;
    return WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
  }
  const std::string bytes = WideToUtf8(text);
  DWORD written = 0;
  return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Standard output when there is one (a console's, a pipe, a file); else the
// console of the process that started us. False when there is neither.
bool Print(const std::wstring& text) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN) {
    return WriteAll(output, text);
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  const KernelHandle console(CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  return console && WriteAll(console.get(), text);
}

// A GUI-less start: the report goes to the desktop, where the user sees it
// appear (the temporary folder when there is no desktop folder).
std::wstring SaveForTheUser(const std::wstring& text, bool json) {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    if (!GetTempPathW(MAX_PATH, folder)) return {};
  }
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  path += json ? L"Orvane diagnosis.json" : L"Orvane diagnosis.txt";
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  // A byte-order mark, so that Notepad reads the UTF-8 text as such.
  const std::wstring body = json ? text : L"\xFEFF" + text;
  return WriteAll(file.get(), body) ? path : std::wstring();
}

std::wstring WithWindowsLineEnds(const std::string& utf8) {
  std::wstring text;
  for (const wchar_t c : Utf8ToWide(utf8)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
}

}  // namespace
}  // namespace orvane

int wmain(int argc, wchar_t** argv) {
  using namespace orvane;
  const CommandLine line = ReadCommandLine(argc, argv);
  if (!line.valid) {
    if (!Print(kUsage)) SaveForTheUser(kUsage, false);
    return kWrongCommandLine;
  }
  ComApartment com;
  const Diagnosis diagnosis = Diagnose(line.program.empty() ? ProgramBesideThisTool() : line.program, line.options);
  const std::string body = line.json ? RenderJson(diagnosis.report) + "\n"
                                     : diagnosis.verdict.firstLine + "\n\n" + RenderText(diagnosis.report);
  const std::wstring text = WithWindowsLineEnds(body);
  if (!Print(text)) SaveForTheUser(text, line.json);
  return diagnosis.verdict.exitStatus;
}
