// The native side of a page call: argument parsing, command lookup, reply
// forming and escaping, for a command that does no work of the system's,
// beside a bare jsoncpp parse of the same argument text. The goal is at most
// 1.5 times the bare parse; the last line prints the ratio.
#include <benchmark/benchmark.h>
#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bridge/dispatcher.h"

namespace {

// A typical call: a callback name and a few members, one of them a path.
const std::string kArgumentText =
    R"([0,"{\"callbackName\":\"orvaneReply42\",\"rootkey\":\"HKLM\",\"subkey\":\"SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\VelSafe.exe\",\"valuename\":\"Path\",\"width\":820,\"height\":520}"])";

const char* const kCommandNames[] = {
    "Show", "GetScreenSize", "GetWindowState", "MoveStart", "MoveEnd", "GetAppName",
    "GetAppVersion", "GetMid2", "GetMid", "OpenUrl", "Minimize", "Close", "Feedback",
    "IsFileExist", "GetFileVersion", "RunCmd", "ReadRegDWORD", "ReadRegQWORD", "ReadRegSZ",
    "GetLoginStatus", "OpenLoginDialog", "Logout", "OpenChargeDialog", "OpenVipEquityPage",
    "CreateShortcut", "Decrypt", "Encrypt", "GetSystemInfo", "IsMuted", "GetMiniEnvState"};

// The whole table; the command called, ReadRegSZ, answers a fixed text with
// characters that need escaping, as a registry path would.
const orvane::BridgeDispatcher& Dispatcher() {
  static const orvane::BridgeDispatcher dispatcher = [] {
    orvane::BridgeDispatcher table;
    for (const char* name : kCommandNames) {
      table.Add(name, [](const orvane::PageCallArgs& args) {
        orvane::ReplyData data;
        const std::u16string subkey = args.String("subkey", orvane::Trim::kYes).value_or(u"");
        data.Text("ReadRegSZ", u"C:\\Program Files\\VelSafe \"" + subkey.substr(0, 8) + u"\"");
        return orvane::CommandResult(data);
      });
    }
    return table;
  }();
  return dispatcher;
}

Json::CharReader& BareReader() {
  static const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  return *reader;
}

bool BareParse() {
  Json::Value root;
  std::string errors;
  return BareReader().parse(kArgumentText.data(), kArgumentText.data() + kArgumentText.size(), &root,
                            &errors);
}

bool Dispatch() { return Dispatcher().Dispatch("reader", "readregsz", kArgumentText).reply.has_value(); }

void BM_BareJsoncppParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareParse());
}
BENCHMARK(BM_BareJsoncppParse);

void BM_BridgeDispatch(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Dispatch());
}
BENCHMARK(BM_BridgeDispatch);

template <typename Work>
double NanosecondsPerCall(Work work) {
  constexpr int kCalls = 200000;
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(work());
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / kCalls);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double bare = NanosecondsPerCall(BareParse);
  const double dispatch = NanosecondsPerCall(Dispatch);
  std::printf("bridge dispatch %.0f ns, bare jsoncpp parse %.0f ns: ratio %.2f (goal at most 1.50)\n",
              dispatch, bare, dispatch / bare);
  return 0;
}
