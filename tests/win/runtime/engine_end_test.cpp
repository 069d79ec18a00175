// However a host ends, its engine ends with it: the host or its
// engine-owning child terminated, before or after the engine is up, or the
// engine's guard killed. Each host here is this program started again with
// --hold, so that the test can end it from outside.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "command_line_quote.h"
#include "engine_probe_win.h"
#include "support/scratch_folder_win.h"
#include "test_host_win.h"

namespace orvane {
namespace {

enum class End {
  kTerminateHostWhileStarting,
  kTerminateHost,
  kTerminateEngineOwner,
  kKillGuard,
};

struct EndCase {
  const char* name;
  End end;
};

std::wstring OwnPath() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return self;
}

// The processes of this program that parent started.
std::vector<DWORD> ProgramChildrenOf(DWORD parent) {
  const std::wstring self = OwnPath();
  const wchar_t* name = wcsrchr(self.c_str(), L'\\') ? wcsrchr(self.c_str(), L'\\') + 1 : self.c_str();
  std::vector<DWORD> children;
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parent && lstrcmpiW(entry.szExeFile, name) == 0) {
      children.push_back(entry.th32ProcessID);
    }
  }
  return children;
}

template <typename Condition>
bool WaitUntil(DWORD timeoutMs, Condition condition) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
  return true;
}

bool EngineServesAPage(const std::vector<test::EngineProcess>& processes) {
  const auto has = [&](const char* type) {
    return std::any_of(processes.begin(), processes.end(), [&](const test::EngineProcess& process) {
      return process.program == "chromium" && process.type == type;
    });
  };
  return has("") && has("renderer");
}

class EngineEndTest : public testing::TestWithParam<EndCase> {
 protected:
  EngineEndTest() : scratch_(L"orvane-engine-end-test") {}

  std::wstring UserData() const { return scratch_ / L"chromeshell"; }

  // This program as a host of the start page, with a handle to end it by.
  PROCESS_INFORMATION StartHost() {
    std::wstring commandLine = velbrow::QuoteArgument(OwnPath()) + L" " + std::wstring(L"--hold") + L" " +
                               velbrow::QuoteArgument(UserData()) + L" " +
                               velbrow::QuoteArgument(test::SiteUrl(L"/runtime/start.html"));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    return process;
  }

  test::ScratchFolder scratch_;
};

TEST_P(EngineEndTest, NothingOfTheEngineOutlivesItsHost) {
  const EndCase& c = GetParam();
  const PROCESS_INFORMATION started = StartHost();
  ASSERT_NE(started.hProcess, nullptr) << "the host did not start";
  const KernelHandle host(started.hProcess);
  const KernelHandle hostThread(started.hThread);
  // A host left running by a failed step would spoil the tests after it.
  struct EndAtExit {
    HANDLE process;
    ~EndAtExit() {
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    }
  } const endAtExit{host.get()};
  const test::EngineProbe probe(UserData());

  if (c.end == End::kTerminateHostWhileStarting) {
    // The guard is there; the engine is on its way or just begun.
    ASSERT_TRUE(WaitUntil(60000, [&] { return !probe.Processes().empty(); })) << "no engine started";
    EXPECT_FALSE(EngineServesAPage(probe.Processes())) << "the engine was up before the host could be ended";
  } else {
    ASSERT_TRUE(WaitUntil(60000, [&] { return EngineServesAPage(probe.Processes()); })) << "no engine came up";
  }

  switch (c.end) {
    case End::kTerminateHostWhileStarting:
    case End::kTerminateHost:
      ASSERT_TRUE(TerminateProcess(host.get(), 9));
      break;
    case End::kTerminateEngineOwner: {
      const std::vector<DWORD> owners = ProgramChildrenOf(started.dwProcessId);
      ASSERT_EQ(owners.size(), 1u);
      const KernelHandle owner(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, owners[0]));
      ASSERT_TRUE(owner);
      ASSERT_TRUE(TerminateProcess(owner.get(), 9));
      break;
    }
    case End::kKillGuard: {
      bool killed = false;
      for (const test::EngineProcess& process : probe.Processes()) {
        if (process.script != "velbrow-watch") continue;
        test::KillHostProcess(process.pid);
        killed = true;
      }
      ASSERT_TRUE(killed) << "no guard watches the engine";
      break;
    }
  }

  EXPECT_EQ(WaitForSingleObject(host.get(), 60000), WAIT_OBJECT_0) << "the host did not end";
  EXPECT_TRUE(WaitUntil(30000, [&] { return ProgramChildrenOf(started.dwProcessId).empty(); }))
      << "the engine-owning child outlived its host";
  const test::EngineRemains remains = test::EngineRemainsAfter(UserData(), 20000);
  for (const test::EngineProcess& process : remains.processes) {
    ADD_FAILURE() << "engine process " << process.pid << " (" << process.program << " " << process.type << " "
                  << process.script << ") outlived its host";
  }
  EXPECT_EQ(remains.profiles, std::vector<std::wstring>{}) << "the engine's profile outlived it";
}

INSTANTIATE_TEST_SUITE_P(Ends, EngineEndTest,
                         testing::Values(EndCase{"HostTerminatedWhileTheEngineStarts", End::kTerminateHostWhileStarting},
                                         EndCase{"HostTerminated", End::kTerminateHost},
                                         EndCase{"EngineOwnerTerminated", End::kTerminateEngineOwner},
                                         EndCase{"GuardKilled", End::kKillGuard}),
                         [](const testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvane
