/*
 * Starts this same executable as the engine-owning child and waits for its one-line report of
 * where the engine listens. Two pipes join the processes. The child's standard input is the
 * lifeline, whose write end EngineHost keeps. The child's standard output and error carry the
 * report. Stop closes the lifeline and waits for the child to exit.
 */
#include "engine_host_win.h"

#include <sstream>
#include <vector>

#include "command_line_quote.h"
#include "engine_owner_win.h"
#include "engine_settings_win.h"

namespace orvane::velbrow {
namespace {

constexpr DWORD kReportWaitMs = 45000;
constexpr DWORD kStopWaitMs = 15000;
constexpr std::size_t kMaxReport = 512;

std::wstring OwnExecutable() {
  // 32768 wide characters covers the longest Windows path. A length that fills the buffer means
  // the name was cut short, so it is refused.
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  return std::wstring(path.data(), length);
}

}  // namespace

bool EngineHost::Start(HANDLE cancel, EngineEndpoint& endpoint, std::string& why) {
  const std::wstring executable = OwnExecutable();
  if (executable.empty()) {
    why = "no executable";
    return false;
  }
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE lifelineRead = nullptr;
  HANDLE lifelineWrite = nullptr;
  HANDLE reportRead = nullptr;
  HANDLE reportWrite = nullptr;
  if (!CreatePipe(&lifelineRead, &lifelineWrite, &inherit, 0)) {
    why = "no pipe";
    return false;
  }
  const KernelHandle childLifeline(lifelineRead);
  lifeline_.reset(lifelineWrite);
  if (!CreatePipe(&reportRead, &reportWrite, &inherit, 0)) {
    why = "no pipe";
    return false;
  }
  const KernelHandle report(reportRead);
  KernelHandle childReport(reportWrite);
  // Only the child's ends travel; ours must not, or the child would hold
  // its own lifeline open.
  SetHandleInformation(lifeline_.get(), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(report.get(), HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine = QuoteArgument(executable) + L" " + kEngineOwnerSwitch;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childLifeline.get();
  startup.hStdOutput = childReport.get();
  startup.hStdError = childReport.get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    why = "child did not start";
    return false;
  }
  process_.reset(process.hProcess);
  const KernelHandle thread(process.hThread);
  // Our copy of the report's write end is closed once the child holds its own. The pipe then
  // breaks when the child ends, and the loop below reports that instead of waiting out the
  // deadline.
  childReport.reset();

  std::string line;
  const ULONGLONG deadline = GetTickCount64() + kReportWaitMs;
  // The loop polls every 20 ms and checks the cancel event each round. It reads no more than is
  // available, so ReadFile never blocks. It gives up after 45 seconds, or after more than 512
  // bytes with no newline.
  while (line.find('\n') == std::string::npos) {
    if (line.size() > kMaxReport || GetTickCount64() >= deadline) {
      why = "no report from the engine host";
      return false;
    }
    if (cancel && WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0) {
      why = "cancelled";
      return false;
    }
    DWORD available = 0;
    if (!PeekNamedPipe(report.get(), nullptr, 0, nullptr, &available, nullptr)) {
      why = "engine host ended";
      return false;
    }
    if (available == 0) {
      Sleep(20);
      continue;
    }
    char buffer[128];
    DWORD got = 0;
    const DWORD wanted = available < sizeof(buffer) ? available : sizeof(buffer);
    if (!ReadFile(report.get(), buffer, wanted, &got, nullptr) || got == 0) {
      why = "engine host ended";
      return false;
    }
    line.append(buffer, got);
  }
  line.resize(line.find('\n'));
  std::istringstream words(line);
  std::string word;
  unsigned long port = 0;
  words >> word;
  // Anything other than the ready word makes the child's whole line the reason for failure.
  if (word != kReadyWord) {
    why = line;
    return false;
  }
  // After the ready word come the port, the browser's DevTools path and the guard's pid. A port
  // outside 1 to 65535, or a missing path, is refused.
  words >> port >> endpoint.browserPath >> endpoint.guardPid;
  if (port == 0 || port > 65535 || endpoint.browserPath.empty()) {
    why = "bad report: " + line;
    return false;
  }
  endpoint.port = static_cast<std::uint16_t>(port);
  return true;
}

void EngineHost::Stop() {
  // Closing our write end gives the child end of input on its lifeline. The child then has up to
  // 15 seconds to exit, and its handle is dropped either way.
  lifeline_.reset();
  if (process_) {
    WaitForSingleObject(process_.get(), kStopWaitMs);
    process_.reset();
  }
}

}  // namespace orvane::velbrow
