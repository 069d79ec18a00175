// A memory-mode download through the network task beside the curl tool
// built from the same libcurl source, fetching the same URL in the same run
// under Wine. Run by hand (README):
//   net_task_bench.exe URL CURL_EXE NET_MODULE_DLL [ROUNDS]
// CURL_EXE and NET_MODULE_DLL are Windows paths. The task's time is its
// Run, the tool's its own "time_total" (both: connect, TLS hand-shake and
// the whole body, no process start-up); the rounds alternate which goes
// first. Prints the median of each and the ratio task/tool (goal <= 1.10).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "campaign/net_task_win.h"
#include "support/registry_value_win.h"
#include "support/scratch_folder_win.h"

namespace {

using orvane::KernelHandle;

double NowMs() {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER counter{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One download through the task; its time in ms, or a negative number.
double TaskRun(const std::wstring& url, std::size_t& length) {
  orvane::CNetTask task;
  task.SetUrl(url);
  task.SetTimeout(120);
  const double start = NowMs();
  task.Run();
  const double elapsed = NowMs() - start;
  length = task.GetBodyLength();
  return task.GetStatus() == orvane::kNetTaskSucceeded ? elapsed : -1;
}

// One download by the tool; the total it reports, in ms, or a negative number.
double ToolRun(const std::wstring& curl, const std::wstring& url) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
  const KernelHandle reader(readEnd);
  KernelHandle writer(writeEnd);
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);
  std::wstring command = L"\"" + curl + L"\" -k -s -S -o NUL -w \"%{time_total}\" \"" + url + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(curl.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  const KernelHandle child(process.hProcess);
  const KernelHandle thread(process.hThread);
  writer.reset();
  std::string output;
  char buffer[256];
  DWORD read = 0;
  while (output.size() < 4096 && ReadFile(reader.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    output.append(buffer, read);
  }
  WaitForSingleObject(child.get(), 120000);
  DWORD code = 1;
  GetExitCodeProcess(child.get(), &code);
  if (code != 0) return -1;
  return std::strtod(output.c_str(), nullptr) * 1000.0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: net_task_bench.exe URL CURL_EXE NET_MODULE_DLL [ROUNDS]\n");
    return 2;
  }
  const std::wstring url = argv[1];
  const std::wstring curl = argv[2];
  const int rounds = argc > 4 ? std::max(1, _wtoi(argv[4])) : 10;

  // The task finds its module in the suite folder: one of the bench's own.
  orvane::test::ScratchFolder suite(L"orvane-net-bench\\VelSafe");
  orvane::test::ScopedRegistryValue appPath(
      HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VelSafe.exe", L"Path");
  appPath.SetString(suite.path());
  if (!CopyFileW(argv[3], (suite / L"VelNetBase.dll").c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy the network module\n");
    return 1;
  }

  // One of each first, unmeasured: the module's load, Wine's first TLS.
  std::size_t length = 0;
  if (TaskRun(url, length) < 0 || ToolRun(curl, url) < 0) {
    std::fprintf(stderr, "a first download failed (is the download server running?)\n");
    return 1;
  }
  std::vector<double> task;
  std::vector<double> tool;
  for (int round = 0; round < rounds; ++round) {
    double taskMs = 0;
    double toolMs = 0;
    if (round % 2 == 0) {
      taskMs = TaskRun(url, length);
      toolMs = ToolRun(curl, url);
    } else {
      toolMs = ToolRun(curl, url);
      taskMs = TaskRun(url, length);
    }
    if (taskMs < 0 || toolMs < 0) {
      std::fprintf(stderr, "round %d: a download failed\n", round);
      return 1;
    }
    task.push_back(taskMs);
    tool.push_back(toolMs);
    std::printf("round %2d: task %8.1f ms  curl %8.1f ms\n", round, taskMs, toolMs);
  }
  const double taskMedian = Median(task);
  const double toolMedian = Median(tool);
  std::printf("body: %zu bytes, %d rounds\n", length, rounds);
  std::printf("median: task %.1f ms, curl %.1f ms, ratio task/curl %.2f (goal <= 1.10)\n",
              taskMedian, toolMedian, taskMedian / toolMedian);
  return 0;
}
