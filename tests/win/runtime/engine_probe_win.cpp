/*
 * Inspects a running engine from outside the runtime. Endpoint reads a port and path from a
 * DevToolsActivePort file in an "engine-" folder of the user-data folder. Ask opens a DevTools
 * session of its own there and returns one array member of a command's result, which Pages filters
 * down to page targets. Processes scans the host's /proc through the Z: drive and keeps each live
 * process whose command line or environment names this folder's profiles; Describe splits its
 * command line into program, type and script. EngineRemainsAfter and SurvivorsAfter poll these
 * views every 100 ms until nothing is left or a deadline passes, and KillHostProcess runs
 * /bin/kill through RunHostProgram.
 */
#include "engine_probe_win.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>

#include "command_line_quote.h"
#include "devtools_session_win.h"
#include "engine_settings_win.h"
#include "json_text.h"
#include "socket_win.h"

namespace orvane::test {

// The running engine keeps its profile, and its endpoint file, in a folder
// "engine-<id>" of the application's user-data folder.
bool EngineProbe::Endpoint(std::uint16_t& port, std::string& path) const {
  // With an error_code, a missing or unreadable folder gives an empty loop instead of an
  // exception, so the result is false.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(userDataDir_), error)) {
    // rfind(prefix, 0) == 0 is a starts-with test. Only directories are tried, and the first one
    // whose file parses wins.
    if (!entry.is_directory() || entry.path().filename().wstring().rfind(L"engine-", 0) != 0) continue;
    std::ifstream in{entry.path() / L"DevToolsActivePort"};
    unsigned long number = 0;
    // The first token must be a port from 1 to 65535; a file holding 0 or 70000 is skipped and the
    // next folder tried. On a false result, path may still hold what a rejected file contained.
    if (!(in >> number >> path) || number == 0 || number > 65535) continue;
    port = static_cast<std::uint16_t>(number);
    return true;
  }
  return false;
}

std::optional<Json::Value> EngineProbe::Ask(const char* method, const char* listMember) const {
  std::uint16_t port = 0;
  std::string path;
  if (!Endpoint(port, path)) return std::nullopt;
  // Winsock stays initialised for the session's whole lifetime, since both are destroyed only when
  // Ask returns.
  velbrow::WinsockScope winsock;
  velbrow::DevToolsSession session;
  if (!session.Open(port, path, {}, {})) return std::nullopt;
  const velbrow::CommandReply reply = session.Call(method, Json::Value());
  // A failed command (no result) and a member that is not an array both give nullopt, so callers
  // can tell "could not ask" apart from an empty list.
  if (!reply.result || !(*reply.result)[listMember].isArray()) return std::nullopt;
  return (*reply.result)[listMember];
}

std::optional<std::vector<PageTarget>> EngineProbe::Pages() const {
  const std::optional<Json::Value> list = Ask("Target.getTargets", "targetInfos");
  if (!list) return std::nullopt;
  std::vector<PageTarget> pages;
  for (const Json::Value& info : *list) {
    // A target with no string "type" counts as "" and is skipped like any other non-page type.
    // Missing fields become empty strings, so an empty openerId means no opener was reported.
    if (velbrow::StringMember(info, "type").value_or("") != "page") continue;
    pages.push_back({velbrow::StringMember(info, "targetId").value_or(""),
                     velbrow::StringMember(info, "url").value_or(""),
                     velbrow::StringMember(info, "openerId").value_or("")});
  }
  // An empty vector means the engine answered with no pages, unlike nullopt.
  return pages;
}

namespace {

// Reads until EOF rather than trusting a file size, because /proc files report a size of 0. A file
// that cannot be opened gives "".
std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
  return text;
}

// The arguments of a command line as /proc gives it: separated by zeros,
// or, where a process has set its title (chromium's zygote children), by
// blanks within one.
std::vector<std::string> ArgumentsOf(const std::string& commandLine) {
  std::string text = commandLine;
  while (!text.empty() && text.back() == '\0') text.pop_back();
  // If no zero remains, the process has set its title and the arguments are split on blanks
  // instead: "a\0b" gives {"a","b"}, and so does "a b".
  const char separator = text.find('\0') == std::string::npos ? ' ' : '\0';
  std::vector<std::string> arguments;
  std::size_t begin = 0;
  // When no separator is left, end is the size, so begin passes the size and the loop stops. Empty
  // text gives no arguments, and two separators in a row give an empty argument.
  while (begin <= text.size() && !text.empty()) {
    const std::size_t end = std::min(text.find(separator, begin), text.size());
    arguments.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return arguments;
}

EngineProcess Describe(unsigned long pid, const std::string& commandLine) {
  EngineProcess process;
  process.pid = pid;
  const std::vector<std::string> arguments = ArgumentsOf(commandLine);
  // An empty or unreadable command line still yields the pid, with an empty program.
  if (arguments.empty()) return process;
  const std::size_t slash = arguments[0].rfind('/');
  process.program = slash == std::string::npos ? arguments[0] : arguments[0].substr(slash + 1);
  // For "bash -c <body> <name>", argv[3] is the name the script gets as $0.
  if (arguments.size() >= 4 && arguments[1] == "-c") process.script = arguments[3];
  for (const std::string& argument : arguments) {
    // Only the first --type= counts; 7 is the length of "--type=".
    if (argument.rfind("--type=", 0) == 0) {
      process.type = argument.substr(7);
      break;
    }
  }
  return process;
}

}  // namespace

std::vector<EngineProcess> EngineProbe::Processes() const {
  std::vector<EngineProcess> processes;
  const std::string folder = velbrow::HostPathOf(userDataDir_);
  // Without a host path, nothing could match, so no processes are reported.
  if (folder.empty()) return processes;
  const std::string profiles = folder + "/engine-";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(L"Z:\\proc"), error)) {
    const std::wstring name = entry.path().filename().wstring();
    // Only all-digit names are processes. The empty check is needed because find_first_not_of on
    // "" returns npos.
    if (name.empty() || name.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
    const unsigned long pid = std::stoul(name);
    const std::string commandLine = ReadWhole(entry.path() / L"cmdline");
    // environ is read only when the command line does not match, and liveness is checked last, so
    // a zombie that matches is left out.
    if ((commandLine.find(profiles) != std::string::npos ||
         ReadWhole(entry.path() / L"environ").find(profiles) != std::string::npos) &&
        HostProcessAlive(pid)) {
      processes.push_back(Describe(pid, commandLine));
    }
  }
  return processes;
}

std::vector<std::wstring> EngineProbe::Profiles() const {
  std::vector<std::wstring> profiles;
  std::error_code error;
  // Unlike Endpoint, this counts any entry starting with "engine-", files included.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(userDataDir_), error)) {
    const std::wstring name = entry.path().filename().wstring();
    if (name.rfind(L"engine-", 0) == 0) profiles.push_back(name);
  }
  return profiles;
}

EngineRemains EngineRemainsAfter(const std::wstring& userDataDir, DWORD timeoutMs) {
  const EngineProbe probe(userDataDir);
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    EngineRemains remains{probe.Processes(), probe.Profiles()};
    // At least one snapshot is always taken, even with a timeout of 0. The deadline is checked
    // after the snapshot, so what is returned is the state at the last look.
    if (remains.empty() || GetTickCount64() >= deadline) return remains;
    Sleep(100);
  }
}

bool HostProcessAlive(unsigned long pid) {
  std::ifstream stat{std::filesystem::path(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat")};
  std::string line;
  if (!std::getline(stat, line)) return false;
  // "pid (name) S ...": the state follows the last parenthesis.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
         line[close + 2] != 'X';
}

std::vector<unsigned long> SurvivorsAfter(const std::vector<unsigned long>& pids, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    std::vector<unsigned long> alive;
    // Every round rechecks all the given pids, not just those alive in the previous round.
    for (unsigned long pid : pids) {
      if (HostProcessAlive(pid)) alive.push_back(pid);
    }
    if (alive.empty() || GetTickCount64() >= deadline) return alive;
    Sleep(100);
  }
}

bool RunHostProgram(const std::string& program, const std::wstring& arguments) {
  const std::wstring file = velbrow::WindowsPathOf(program);
  if (file.empty()) return false;
  // The quoted program path leads the command line as its argv[0].
  std::wstring commandLine = velbrow::QuoteArgument(file) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // Both handles are closed at once, so true means only that the process was created, not that it
  // ran or succeeded.
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  return true;
}

// Whether kill could be started is discarded.
void KillHostProcess(unsigned long pid) { RunHostProgram("/bin/kill", L"-KILL " + std::to_wstring(pid)); }

}  // namespace orvane::test
