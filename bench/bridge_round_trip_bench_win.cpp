// The bridge's round trip through the world's runtime: the page calls
// reader.Ping, the host answers through ExecuteScript, the page's callback
// makes the next call; 1,000 calls in sequence, timed by the page
// (performance.now()). Run by hand with the site server up (README).
//   bridge_round_trip_bench [calls]
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/json_document.h"
#include "json_text.h"
#include "percentile.h"
#include "test_host_win.h"

using orvane::bench::Percentile;

int main(int argc, char** argv) {
  if (std::wcsstr(GetCommandLineW(), L"--type=")) return orvane::test::RunChildRole(GetModuleHandleW(nullptr));
  const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  orvane::test::TestHost host(std::wstring(temp) + L"orvane-bridge-bench",
                              orvane::test::SiteUrl(L"/runtime/ping.html?n=") + std::to_wstring(calls));
  host.deadlineMs = 300000;
  std::vector<double> times;
  host.onPageCall = [&](orvane::test::TestHost& h, const orvane::test::PageCall& call) {
    if (call.method == "Ping") {
      h.browser->ExecuteScript(L"cb({\"code\":0})");
    } else if (call.method == "Done") {
      if (const auto parsed = orvane::ParseJsonDocument(call.text, orvane::velbrow::kJsonDepthLimit); parsed && parsed->isArray()) {
        for (const Json::Value& time : *parsed) {
          if (time.isNumeric()) times.push_back(time.asDouble());
        }
      }
      h.Quit();
    }
  };
  if (!host.Run() || times.empty()) {
    std::fprintf(stderr, "no measurements (is the site server up? events: %zu)\n", host.events.size());
    return 1;
  }
  const std::size_t slowest =
      static_cast<std::size_t>(std::max_element(times.begin(), times.end()) - times.begin());
  std::sort(times.begin(), times.end());
  std::printf("bridge round trip, %zu calls in sequence (ms): median %.3f  p90 %.3f  p99 %.3f  min %.3f  max %.3f"
              "  (slowest: call %zu)\n",
              times.size(), Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0.99), times.front(),
              times.back(), slowest + 1);
  CoUninitialize();
  return 0;
}
