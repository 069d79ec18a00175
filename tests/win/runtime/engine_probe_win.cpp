#include "engine_probe_win.h"

#include <filesystem>
#include <fstream>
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
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(userDataDir_), error)) {
    if (!entry.is_directory() || entry.path().filename().wstring().rfind(L"engine-", 0) != 0) continue;
    std::ifstream in{entry.path() / L"DevToolsActivePort"};
    unsigned long number = 0;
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
  velbrow::WinsockScope winsock;
  velbrow::DevToolsSession session;
  if (!session.Open(port, path, {}, {})) return std::nullopt;
  const velbrow::CommandReply reply = session.Call(method, Json::Value());
  if (!reply.result || !(*reply.result)[listMember].isArray()) return std::nullopt;
  return (*reply.result)[listMember];
}

std::optional<std::vector<EngineProcess>> EngineProbe::Processes() const {
  const std::optional<Json::Value> list = Ask("SystemInfo.getProcessInfo", "processInfo");
  if (!list) return std::nullopt;
  std::vector<EngineProcess> processes;
  for (const Json::Value& info : *list) {
    if (!info.isObject() || !info["id"].isIntegral()) continue;
    processes.push_back({velbrow::StringMember(info, "type").value_or(""),
                         static_cast<unsigned long>(info["id"].asLargestUInt())});
  }
  return processes;
}

std::optional<std::vector<PageTarget>> EngineProbe::Pages() const {
  const std::optional<Json::Value> list = Ask("Target.getTargets", "targetInfos");
  if (!list) return std::nullopt;
  std::vector<PageTarget> pages;
  for (const Json::Value& info : *list) {
    if (velbrow::StringMember(info, "type").value_or("") != "page") continue;
    pages.push_back({velbrow::StringMember(info, "targetId").value_or(""),
                     velbrow::StringMember(info, "url").value_or(""),
                     velbrow::StringMember(info, "openerId").value_or("")});
  }
  return pages;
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
  std::wstring commandLine = velbrow::QuoteArgument(file) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  return true;
}

void KillHostProcess(unsigned long pid) { RunHostProgram("/bin/kill", L"-KILL " + std::to_wstring(pid)); }

}  // namespace orvane::test
