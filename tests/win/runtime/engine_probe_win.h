// What a test sees of the engine from outside the runtime: its DevTools
// endpoint (from the user-data folder), its processes and page targets
// (through a DevTools connection of the test's own), and host processes by
// id (through the prefix's Z: view of /proc).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

namespace orvane::test {

struct EngineProcess {
  std::string type;  // "browser", "renderer", "GPU", "utility"...
  unsigned long pid = 0;
};

struct PageTarget {
  std::string targetId;
  std::string url;
  std::string openerId;
};

class EngineProbe {
 public:
  explicit EngineProbe(std::wstring userDataDir) : userDataDir_(std::move(userDataDir)) {}

  // The engine's processes, or nothing when it cannot be asked.
  std::optional<std::vector<EngineProcess>> Processes() const;
  std::optional<std::vector<PageTarget>> Pages() const;

 private:
  bool Endpoint(std::uint16_t& port, std::string& path) const;
  // One DevTools command's list member, or nothing.
  std::optional<Json::Value> Ask(const char* method, const char* listMember) const;
  std::wstring userDataDir_;
};

// Whether a host process of that id still runs (a zombie counts as ended).
bool HostProcessAlive(unsigned long pid);

// Waits up to timeoutMs for every one of them to end; the ones left.
std::vector<unsigned long> SurvivorsAfter(const std::vector<unsigned long>& pids, DWORD timeoutMs);

// Sends SIGKILL to a host process.
void KillHostProcess(unsigned long pid);

// Starts a host program given by its host path with arguments. Wine gives
// no handle to wait on: callers watch for what the program does.
bool RunHostProgram(const std::string& program, const std::wstring& arguments);

}  // namespace orvane::test
