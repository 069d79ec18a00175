#include "engine_owner_win.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <fstream>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/kernel_handle_win.h"
#include "command_line_quote.h"
#include "engine_settings_win.h"
#include "socket_win.h"
#include "base/wide_utf8_win.h"

namespace orvane::velbrow {
namespace {

// $1 the owner's port, $2 the engine's log, then the engine's command line.
// The engine gets a session (so a process group) of its own and none of the
// guard's descriptors.
constexpr wchar_t kGuardScript[] =
    L"exec 2>/dev/null 3<>/dev/tcp/127.0.0.1/$1 || exit 1; log=$2; shift 2; "
    L"setsid \"$@\" </dev/null >\"$log\" 2>&1 3>&- & engine=$!; "
    L"echo $engine >&3; "
    L"cat <&3 >/dev/null; "
    L"kill -TERM -- -$engine 2>/dev/null; "
    L"(sleep 5; kill -KILL -- -$engine 2>/dev/null) & killer=$!; "
    L"wait $engine; kill -KILL -- -$engine 2>/dev/null; kill $killer 2>/dev/null; exit 0";

constexpr unsigned kGuardConnectMs = 10000;
constexpr unsigned kEngineStartMs = 30000;
constexpr unsigned kEngineStopMs = 10000;

void Report(const std::string& line) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!out || out == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring Widen(const std::string& text) { return Utf8ToWide(text); }

std::vector<std::string> EngineArguments(const std::string& engine, const std::string& userData) {
  return {engine,
          "--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--no-default-browser-check",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--disable-popup-blocking",
          "--ignore-certificate-errors",
          "--hide-scrollbars",
          "--mute-audio",
          "--remote-debugging-address=127.0.0.1",
          "--remote-debugging-port=0",
          "--user-data-dir=" + userData,
          "about:blank"};
}

// One line from the guard, such as the engine's process id.
std::string ReadLine(SOCKET socket, unsigned timeoutMs) {
  std::string line;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (line.size() < 64) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || !WaitReadable(socket, static_cast<unsigned>(deadline - now))) return {};
    char c = 0;
    if (recv(socket, &c, 1, 0) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

// The engine writes "<port>\n<browser path>" once its endpoint listens.
bool ReadActivePort(const std::wstring& file, std::string& port, std::string& path) {
  std::ifstream in{std::filesystem::path(file)};
  if (!in) return false;
  std::getline(in, port);
  std::getline(in, path);
  if (port.empty() || port.size() > 5 || path.empty() || path.size() > 256 || path[0] != '/') return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Blocks until the main process closes its end of the lifeline or ends.
void WaitForLifelineEnd() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!in || in == INVALID_HANDLE_VALUE) return;
  char buffer[64];
  DWORD got = 0;
  while (ReadFile(in, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
  }
}

// An engine's profile folder, made for it and removed once it has ended.
class ProfileFolder {
 public:
  explicit ProfileFolder(std::wstring path) : path_(std::move(path)) {
    SHCreateDirectoryExW(nullptr, path_.c_str(), nullptr);
  }
  ~ProfileFolder() {
    std::wstring from = path_ + L'\0';  // the list ends in two zeros
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
  }
  ProfileFolder(const ProfileFolder&) = delete;
  ProfileFolder& operator=(const ProfileFolder&) = delete;

 private:
  std::wstring path_;
};

}  // namespace

int RunEngineOwner(const wchar_t* userDataDir) {
  WinsockScope winsock;
  if (!winsock.started() || !userDataDir || !*userDataDir) {
    Report("failed setup");
    return 0;
  }
  const std::string engine = EnginePath();
  const std::wstring engineFile = WindowsPathOf(engine);
  if (engine.empty() || engineFile.empty() ||
      GetFileAttributesW(engineFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    Report("failed no-engine");
    return 0;
  }
  // The application hands over a folder that need not exist yet. Each engine
  // keeps its profile in a folder of its own inside it: an engine refuses a
  // profile another engine holds, and a second instance of the program runs
  // its own engine beside the first one's.
  const std::wstring profile =
      std::wstring(userDataDir) + L"\\engine-" + std::to_wstring(GetCurrentProcessId());
  const ProfileFolder profileFolder(profile);
  const std::string userData = HostPathOf(profile.c_str());
  const std::wstring bash = WindowsPathOf("/bin/bash");
  if (userData.empty() || bash.empty()) {
    Report("failed host-paths");
    return 0;
  }
  const std::wstring activePortFile = profile + L"\\DevToolsActivePort";
  DeleteFileW(activePortFile.c_str());

  std::uint16_t guardPort = 0;
  const Socket listener = ListenLoopback(guardPort);
  if (!listener) {
    Report("failed listen");
    return 0;
  }
  std::wstring commandLine = L"bash -c " + QuoteArgument(kGuardScript) + L" velbrow-guard " +
                             std::to_wstring(guardPort) + L" " + QuoteArgument(Widen(userData + "/engine.log"));
  for (const std::string& argument : EngineArguments(engine, userData)) {
    commandLine += L" " + QuoteArgument(Widen(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(bash.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    Report("failed guard");
    return 0;
  }
  // Under Wine these are empty for a host program; close whatever came.
  const KernelHandle guardProcess(process.hProcess);
  const KernelHandle guardThread(process.hThread);

  if (!WaitReadable(listener.get(), kGuardConnectMs)) {
    Report("failed guard-connect");
    return 0;
  }
  const Socket guard(accept(listener.get(), nullptr, nullptr));
  const std::string enginePid = guard ? ReadLine(guard.get(), kGuardConnectMs) : std::string();
  if (enginePid.empty()) {
    Report("failed engine-start");
    return 0;
  }

  std::string port;
  std::string path;
  const ULONGLONG deadline = GetTickCount64() + kEngineStartMs;
  bool ready = false;
  while (!(ready = ReadActivePort(activePortFile, port, path)) && GetTickCount64() < deadline) {
    // The guard closing its end means the engine ended before it listened.
    if (WaitReadable(guard.get(), 50)) {
      char c = 0;
      if (recv(guard.get(), &c, 1, 0) <= 0) break;
    }
  }
  if (!ready) {
    Report("failed engine-endpoint");
    shutdown(guard.get(), SD_SEND);
    WaitReadable(guard.get(), kEngineStopMs);
    return 0;
  }
  Report(std::string(kReadyWord) + " " + port + " " + path + " " + enginePid);

  WaitForLifelineEnd();
  // The guard ends the engine's group and then closes its end.
  shutdown(guard.get(), SD_SEND);
  const ULONGLONG stopDeadline = GetTickCount64() + kEngineStopMs;
  while (GetTickCount64() < stopDeadline) {
    if (!WaitReadable(guard.get(), 100)) continue;
    char c = 0;
    if (recv(guard.get(), &c, 1, 0) <= 0) break;
  }
  return 0;
}

}  // namespace orvane::velbrow
