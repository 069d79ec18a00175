// What a test sees of the engine from outside the runtime: its DevTools
// endpoint (from the user-data folder), its page targets (through a DevTools
// connection of the test's own), and its host processes (through the
// prefix's Z: view of /proc).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

namespace orvane::test {

// A host process of an engine: the engine's own (the browser has no type,
// the others "--type=renderer", "zygote", "gpu-process"...) and its guard's.
struct EngineProcess {
  unsigned long pid = 0;
  std::string program;  // the last part of argv[0]: "chromium", "bash", "unshare"...
  std::string type;     // the value of --type=, empty for none
  std::string script;   // for "bash -c": the script's name ($0), e.g. "velbrow-watch"
};

struct PageTarget {
  std::string targetId;
  std::string url;
  std::string openerId;
};

class EngineProbe {
 public:
  explicit EngineProbe(std::wstring userDataDir) : userDataDir_(std::move(userDataDir)) {}

  std::optional<std::vector<PageTarget>> Pages() const;

  // Every live host process of an engine of this user-data folder: its
  // command line or environment names one of its profiles. Engines keep
  // their temporary folder in the profile, so every process they start
  // carries it, however it detached itself.
  std::vector<EngineProcess> Processes() const;

  // The profile folders ("engine-<id>") in the user-data folder.
  std::vector<std::wstring> Profiles() const;

 private:
  bool Endpoint(std::uint16_t& port, std::string& path) const;
  // One DevTools command's list member, or nothing.
  std::optional<Json::Value> Ask(const char* method, const char* listMember) const;
  std::wstring userDataDir_;
};

// What is left of the engines of a user-data folder.
struct EngineRemains {
  std::vector<EngineProcess> processes;
  std::vector<std::wstring> profiles;
  bool empty() const { return processes.empty() && profiles.empty(); }
};

// Waits up to timeoutMs for every engine process and profile of userDataDir
// to be gone; what is left then.
EngineRemains EngineRemainsAfter(const std::wstring& userDataDir, DWORD timeoutMs);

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
