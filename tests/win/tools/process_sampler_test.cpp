// The world's process sampler watching a real process of the prefix that
// takes brushes, events, windows and memory and never gives them back: each
// figure must follow what that process took (Wine answers several of the
// usual functions with nothing, and a sampler that printed zeros would pass
// every soak).
#include <windows.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/kernel_handle_win.h"
#include "support/host_path_win.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

// private bytes, handles, GDI objects, USER objects
using Figures = std::array<std::int64_t, 4>;

struct SamplerRun {
  std::optional<DWORD> exitCode;
  std::vector<std::string> lines;
  DWORD watchedProcessId = 0;
};

std::optional<DWORD> WaitExit(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

KernelHandle Start(const std::wstring& program, const std::wstring& arguments, HANDLE output,
                   DWORD* processId = nullptr) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr,
                      &startup, &info)) {
    return KernelHandle();
  }
  CloseHandle(info.hThread);
  if (processId) *processId = info.dwProcessId;
  return KernelHandle(info.hProcess);
}

bool HasSample(const std::wstring& path) {
  std::ifstream text{std::filesystem::path(path)};
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("sample ", 0) == 0) return true;
  }
  return false;
}

// Runs the sampler with "arguments"; with "holder" arguments, the object
// holder is started first for it to watch.
SamplerRun RunSampler(const std::wstring& arguments, const std::wstring& holder = L"") {
  const test::ScratchFolder folder(L"orvane-sampler-test");
  const std::wstring outputPath = folder / L"samples.txt";
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  KernelHandle output(CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(output);
  SamplerRun run;
  KernelHandle watched;
  KernelHandle go;
  if (!holder.empty()) {
    const std::wstring goName = L"OrvaneSamplerTestGo" + std::to_wstring(GetCurrentProcessId());
    go = KernelHandle(CreateEventW(nullptr, TRUE, FALSE, goName.c_str()));
    watched = Start(test::HostPathFromEnvironment("ORVANE_OBJECT_HOLDER"), holder + L" " + goName, nullptr,
                    &run.watchedProcessId);
    EXPECT_TRUE(watched);
  }
  const KernelHandle sampler = Start(test::HostPathFromEnvironment("ORVANE_PROCESS_SAMPLER"), arguments, output.get());
  EXPECT_TRUE(sampler);
  if (go) {
    // The holder takes its objects once the sampler has its first sample.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (!HasSample(outputPath) && GetTickCount64() < deadline &&
           WaitForSingleObject(sampler.get(), 50) == WAIT_TIMEOUT) {
    }
    SetEvent(go.get());
  }
  if (sampler) run.exitCode = WaitExit(sampler.get(), 60000);
  if (watched) WaitExit(watched.get(), 10000);
  output = KernelHandle();
  std::ifstream text{std::filesystem::path(outputPath)};
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    run.lines.push_back(line);
  }
  return run;
}

std::vector<Figures> SamplesOf(const SamplerRun& run) {
  std::vector<Figures> samples;
  for (const std::string& line : run.lines) {
    std::istringstream words(line);
    std::string word;
    std::uint64_t ms = 0;
    Figures figures{};
    if (words >> word && word == "sample" && words >> ms >> figures[0] >> figures[1] >> figures[2] >> figures[3]) {
      samples.push_back(figures);
    }
  }
  return samples;
}

struct HolderCase {
  const char* name;
  unsigned brushes;
  unsigned events;
  unsigned windows;
  unsigned mebibytes;
};

class ProcessSamplerTest : public ::testing::TestWithParam<HolderCase> {};

// What the holder takes after the first sample must show as the difference
// between the first and the last sample, and nothing much beyond it.
TEST_P(ProcessSamplerTest, FollowsWhatTheProcessTakes) {
  const HolderCase& held = GetParam();
  const std::wstring windowClass = L"OrvaneSamplerTest" + std::to_wstring(GetCurrentProcessId());
  const std::wstring holder = windowClass + L" Watched " + std::to_wstring(held.brushes) + L" " +
                              std::to_wstring(held.events) + L" " + std::to_wstring(held.windows) + L" " +
                              std::to_wstring(held.mebibytes);
  const SamplerRun run = RunSampler(windowClass + L" Watched 100 20000", holder);
  ASSERT_EQ(run.exitCode, 0u);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.front(), "process " + std::to_string(run.watchedProcessId));
  EXPECT_EQ(run.lines.back(), "ended");
  const std::vector<Figures> samples = SamplesOf(run);
  // At least one sample before the holder takes anything and one after.
  ASSERT_GE(samples.size(), 3u);
  const Figures& first = samples.front();
  const Figures& last = samples.back();
  // The first sample already sees the first window, its objects and a heap.
  EXPECT_GT(first[0], 0);
  EXPECT_GT(first[1], 0);
  EXPECT_GT(first[3], 0);
  const std::int64_t mib = 1 << 20;
  EXPECT_GE(last[0] - first[0], held.mebibytes * mib * 9 / 10);
  EXPECT_LT(last[0] - first[0], held.mebibytes * mib + mib);
  const std::array<std::int64_t, 3> taken{held.events, held.brushes, held.windows};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "handles" : i == 1 ? "GDI objects" : "USER objects");
    EXPECT_GE(last[i + 1] - first[i + 1], taken[i]);
    EXPECT_LE(last[i + 1] - first[i + 1], taken[i] + 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Takes, ProcessSamplerTest,
                         ::testing::Values(HolderCase{"nothing", 0, 0, 0, 0}, HolderCase{"brushes", 40, 0, 0, 0},
                                           HolderCase{"events", 0, 40, 0, 0}, HolderCase{"windows", 0, 0, 4, 0},
                                           HolderCase{"memory", 0, 0, 0, 8}, HolderCase{"all", 25, 25, 3, 4}),
                         [](const auto& param) { return std::string(param.param.name); });

struct CommandLineCase {
  const char* name;
  const wchar_t* arguments;
  DWORD exitCode;
};

class ProcessSamplerCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ProcessSamplerCommandLineTest, ExitStatus) {
  const SamplerRun run = RunSampler(GetParam().arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_TRUE(SamplesOf(run).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessSamplerCommandLineTest,
    ::testing::Values(CommandLineCase{"no_title", L"OnlyAClass", 2},
                      CommandLineCase{"zero_interval", L"OrvaneNoSuchClass Nothing 0", 2},
                      CommandLineCase{"interval_not_a_number", L"OrvaneNoSuchClass Nothing 2s", 2},
                      CommandLineCase{"too_many", L"OrvaneNoSuchClass Nothing 100 100 100", 2},
                      CommandLineCase{"no_such_window", L"OrvaneNoSuchClass Nothing 100 300", 1}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvane
