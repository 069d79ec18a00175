#include "engine_owner_win.h"

#include <shlobj.h>

#include <cstdint>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "base/utf_convert.h"
#include "command_line_quote.h"
#include "crypto/hex.h"
#include "crypto/os_random.h"
#include "engine_guard.h"
#include "engine_settings_win.h"
#include "socket_win.h"

namespace orvane::velbrow {
namespace {

constexpr unsigned kGuardConnectMs = 10000;
constexpr unsigned kEngineStartMs = 30000;
constexpr unsigned kEngineStopMs = 10000;
constexpr unsigned kPollMs = 20;

void Report(const std::string& line) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!out || out == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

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

// Whether the main process still holds the lifeline (stdin) open.
bool LifelineHeld() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD available = 0;
  return in && in != INVALID_HANDLE_VALUE && PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr);
}

// Whether the guard has closed its end (or the connection broke).
bool GuardGone(SOCKET guard) {
  if (!WaitReadable(guard, 0)) return false;
  char c = 0;
  return recv(guard, &c, 1, 0) <= 0;
}

// A word only this child knows, so that the guard serves no other listener
// that might hold the port by then.
std::string GuardToken() {
  std::uint8_t bytes[16] = {};
  if (!ReadOsRandom(bytes)) return {};
  return HexUpper(bytes);
}

// Ends the guard's lifeline and waits (bounded) until it closes its end,
// which it does once the engine and its profile are gone.
void ReleaseGuard(SOCKET guard) {
  shutdown(guard, SD_SEND);
  const ULONGLONG deadline = GetTickCount64() + kEngineStopMs;
  while (GetTickCount64() < deadline) {
    if (!WaitReadable(guard, 100)) continue;
    char buffer[64];
    if (recv(guard, buffer, sizeof(buffer), 0) <= 0) return;
  }
}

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
  // its own engine beside the first one's. The guard makes the folder and
  // removes it; the name is this process's, so no live engine has it.
  SHCreateDirectoryExW(nullptr, userDataDir, nullptr);
  const std::wstring name = L"engine-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring profile = std::wstring(userDataDir) + L"\\" + name;
  const std::string userDataHost = HostPathOf(userDataDir);
  const std::string profileHost = userDataHost.empty() ? std::string() : userDataHost + "/" + WideToUtf8(name);
  const std::wstring setsid = WindowsPathOf("/usr/bin/setsid");
  const std::string token = GuardToken();
  if (profileHost.empty() || setsid.empty() || token.empty()) {
    Report("failed host-paths");
    return 0;
  }

  std::uint16_t guardPort = 0;
  const Socket listener = ListenLoopback(guardPort);
  if (!listener) {
    Report("failed listen");
    return 0;
  }
  std::wstring commandLine = L"setsid bash -c " + QuoteArgument(kTidyScript) + L" velbrow-tidy " +
                             std::to_wstring(guardPort) + L" " + Utf8ToWide(token) + L" " +
                             QuoteArgument(Utf8ToWide(profileHost)) + L" " + QuoteArgument(kWatchScript);
  for (const std::string& argument : EngineArguments(engine, profileHost)) {
    commandLine += L" " + QuoteArgument(Utf8ToWide(argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(setsid.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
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
  const std::string tokenLine = token + "\n";
  const std::string started = guard && SendAll(guard.get(), tokenLine.data(), tokenLine.size())
                                  ? ReadLine(guard.get(), kGuardConnectMs)
                                  : std::string();
  if (started.rfind("guard ", 0) != 0) {
    Report("failed engine-start");
    if (guard) ReleaseGuard(guard.get());
    return 0;
  }

  const std::wstring activePortFile = profile + L"\\DevToolsActivePort";
  std::string port;
  std::string path;
  const ULONGLONG deadline = GetTickCount64() + kEngineStartMs;
  bool ready = false;
  // The engine, the guard and the main process may each end while the
  // engine starts; whichever does, this child stops waiting.
  while (!(ready = ReadActivePort(activePortFile, port, path)) && GetTickCount64() < deadline &&
         LifelineHeld() && !GuardGone(guard.get())) {
    Sleep(kPollMs);
  }
  if (!ready) {
    Report("failed engine-endpoint");
    ReleaseGuard(guard.get());
    return 0;
  }
  Report(std::string(kReadyWord) + " " + port + " " + path + " " + started.substr(6));

  WaitForLifelineEnd();
  ReleaseGuard(guard.get());
  return 0;
}

}  // namespace orvane::velbrow
