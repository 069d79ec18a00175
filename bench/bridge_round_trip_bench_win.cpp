// The bridge's round trip through the world's runtime: the page calls
// reader.Ping, the host answers through ExecuteScript, the page's callback
// makes the next call; 1,000 calls in sequence, timed by the page
// (performance.now()). Run by hand with the site server up (README).
//   bridge_round_trip_bench [calls]
// With --large, the program's own Encrypt or Decrypt of BYTES bytes answers
// instead, through the same portable dispatch and reply forming as in
// Orvane.exe (the tests' large-call page; Decrypt needs the site to hold
// the bridge key's private half); the host also times its own two steps.
// --stages times, in this process and without the engine, each step one
// Encrypt call of BYTES takes in the runtime and the program, on texts of
// the page call's size (median of 9).
//   bridge_round_trip_bench --large Encrypt|Decrypt BYTES [calls]
//   bridge_round_trip_bench --stages BYTES
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/json_document.h"
#include "base/json_scan.h"
#include "base/utf_convert.h"
#include "crypto/base64.h"
#include "crypto/bridge_key.h"
#include "crypto/md5.h"
#include "crypto/service_exchange.h"
#include "bridge/command_table_win.h"
#include "bridge/dispatcher.h"
#include "bridge/page_script_win.h"
#include "json_text.h"
#include "percentile.h"
#include "test_host_win.h"

using orvane::bench::Percentile;

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return Percentile(values, 0.5);
}

template <typename Work>
double MedianMs(Work work) {
  std::vector<double> times;
  for (int round = 0; round < 9; ++round) {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    times.push_back(Milliseconds(start, end));
  }
  return Median(times);
}

// What the page sends for an Encrypt of `bytes` bytes, and what arrives
// from the engine: the call's text, as JSON in the binding's payload, as
// JSON in the DevTools event.
int RunStages(long bytes) {
  std::string base64;
  const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (long i = 0; i < (bytes + 2) / 3 * 4; ++i) base64 += kAlphabet[(i * 131 + 7) % 64];
  Json::Value members(Json::objectValue);
  members["callbackName"] = "cb";
  members["plaintext"] = base64;
  members["signdata"] = "orvane-points-mall-order-20261213";
  Json::Value argument(Json::arrayValue);
  argument.append(0);
  argument.append(orvane::velbrow::WriteJson(members));
  const std::string text = orvane::velbrow::WriteJson(argument);
  Json::Value payload(Json::arrayValue);
  payload.append("Encrypt");
  payload.append(text);
  Json::Value event(Json::objectValue);
  event["method"] = "Runtime.bindingCalled";
  event["params"]["name"] = "__velbrowBridge";
  event["params"]["payload"] = orvane::velbrow::WriteJson(payload);
  event["params"]["executionContextId"] = 1;
  event["sessionId"] = "0123456789ABCDEF0123456789ABCDEF";
  const std::string message = orvane::velbrow::WriteJson(event);

  orvane::BridgeDispatcher commands;
  orvane::AddCryptoCommands(commands);
  const std::u16string reply = *commands.Dispatch("reader", "Encrypt", text).reply;
  const std::wstring wide = orvane::FromPageText(reply);
  std::printf("one Encrypt of %ld bytes: argument text %zu bytes, event %zu bytes, reply script %zu units\n", bytes,
              text.size(), message.size(), reply.size());
  std::printf("stage (ms, median of 9)\n");
  std::printf("  runtime: parse the engine's event             %8.3f\n",
              MedianMs([&] { return orvane::ParseJsonDocument(message, orvane::velbrow::kJsonDepthLimit); }));
  const Json::Value parsed = *orvane::ParseJsonDocument(message, orvane::velbrow::kJsonDepthLimit);
  std::printf("  runtime: copy the event to the UI thread        %8.3f\n", MedianMs([&] { return Json::Value(parsed["params"]); }));
  const std::string payloadText = parsed["params"]["payload"].asString();
  std::printf("  runtime: scan the payload, take the text        %8.3f\n", MedianMs([&] {
                std::vector<orvane::JsonSpan> parts;
                orvane::ScanJsonArray(payloadText, orvane::velbrow::kJsonDepthLimit, parts);
                std::string taken;
                orvane::DecodeJsonString(std::string_view(payloadText).substr(parts[1].begin, parts[1].length), taken);
                return taken;
              }));
  std::printf("  program: dispatch (arguments, Encrypt, reply)   %8.3f\n",
              MedianMs([&] { return commands.Dispatch("reader", "Encrypt", text); }));
  const orvane::PageCallArgs args = orvane::PageCallArgs::Read(text);
  std::printf("  program:   reading the arguments               %8.3f\n",
              MedianMs([&] { return orvane::PageCallArgs::Read(text).valid(); }));
  std::string skey;
  const std::string q = orvane::EncryptForService(orvane::BridgeKey(), base64, skey);
  std::printf("  program:   Base64 decode                       %8.3f\n", MedianMs([&] { return orvane::Base64Decode(base64); }));
  const std::vector<std::uint8_t> plain = orvane::Base64Decode(base64);
  std::printf("  program:   Base64 encode                       %8.3f\n", MedianMs([&] { return orvane::Base64Encode(plain); }));
  std::printf("  program:   MD5 of the signed text              %8.3f\n", MedianMs([&] { return orvane::Md5(q); }));
  std::printf("  program:   the exchange (EncryptForService)    %8.3f\n", MedianMs([&] {
                std::string sealed;
                return orvane::EncryptForService(orvane::BridgeKey(), base64, sealed);
              }));
  std::printf("  program:   the command's reply data            %8.3f\n", MedianMs([&] {
                orvane::ReplyData data;
                data.AsciiText("q", q).AsciiText("skey", skey);
                return orvane::FormatReply(u"cb", 0, &data);
              }));
  std::printf("  program: reply script to wide text              %8.3f\n", MedianMs([&] { return orvane::FromPageText(reply); }));
  std::printf("  runtime: write the evaluate message             %8.3f\n", MedianMs([&] {
                std::string evaluate = "{\"expression\":";
                orvane::velbrow::AppendJsonString(evaluate, wide);
                return evaluate + "}";
              }));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::wcsstr(GetCommandLineW(), L"--type=")) return orvane::test::RunChildRole(GetModuleHandleW(nullptr));
  if (argc == 3 && std::strcmp(argv[1], "--stages") == 0) return RunStages(std::max(1L, std::atol(argv[2])));
  const bool large = argc > 3 && std::strcmp(argv[1], "--large") == 0;
  const std::string method = large ? argv[2] : "Ping";
  const long bytes = large ? std::atol(argv[3]) : 0;
  const int countArgument = large ? 4 : 1;
  const int calls = argc > countArgument ? std::max(1, std::atoi(argv[countArgument])) : (large ? 5 : 1000);
  if (large && ((method != "Encrypt" && method != "Decrypt") || bytes <= 0)) {
    std::fprintf(stderr, "usage: bridge_round_trip_bench [calls] | --large Encrypt|Decrypt BYTES [calls]\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring page =
      large ? orvane::test::SiteUrl(L"/runtime/large.html?method=") + std::wstring(method.begin(), method.end()) +
                  L"&bytes=" + std::to_wstring(bytes) + L"&n=" + std::to_wstring(calls)
            : orvane::test::SiteUrl(L"/runtime/ping.html?n=") + std::to_wstring(calls);
  orvane::test::TestHost host(std::wstring(temp) + L"orvane-bridge-bench", page);
  host.deadlineMs = 300000;
  orvane::BridgeDispatcher commands;
  orvane::AddCryptoCommands(commands);
  std::vector<double> times;
  std::vector<double> dispatchMs;
  std::vector<double> scriptMs;
  host.onPageCall = [&](orvane::test::TestHost& h, const orvane::test::PageCall& call) {
    if (call.method == "Ping") {
      h.browser->ExecuteScript(L"cb({\"code\":0})");
    } else if (call.method == "Encrypt" || call.method == "Decrypt") {
      // As Orvane.exe answers a page call (PageBridge::OnPageCall).
      LARGE_INTEGER start;
      LARGE_INTEGER dispatched;
      LARGE_INTEGER sent;
      QueryPerformanceCounter(&start);
      const orvane::PageCallOutcome outcome = commands.Dispatch("reader", call.method.c_str(), call.text);
      QueryPerformanceCounter(&dispatched);
      if (outcome.reply) orvane::RunPageScript(h.browser, *outcome.reply);
      QueryPerformanceCounter(&sent);
      dispatchMs.push_back(Milliseconds(start, dispatched));
      scriptMs.push_back(Milliseconds(dispatched, sent));
      // The host keeps every call's text; these are large.
      h.calls.clear();
    } else if (call.method == "Done") {
      if (const auto parsed = orvane::ParseJsonDocument(call.text, orvane::velbrow::kJsonDepthLimit); parsed && parsed->isArray()) {
        for (const Json::Value& time : *parsed) {
          if (time.isNumeric()) times.push_back(time.asDouble());
        }
      }
      h.Quit();
    } else if (call.method == "Fail") {
      std::fprintf(stderr, "the page failed: %s\n", call.text.c_str());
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
  if (large) {
    // The last calls are the timed ones; the first were the page's warm-up
    // (and, for Decrypt, the Encrypt that asked the service for its texts).
    const std::size_t timed = std::min(dispatchMs.size(), times.size());
    dispatchMs.erase(dispatchMs.begin(), dispatchMs.end() - static_cast<std::ptrdiff_t>(timed));
    scriptMs.erase(scriptMs.begin(), scriptMs.end() - static_cast<std::ptrdiff_t>(timed));
    std::printf("bridge %s of %ld bytes, %zu calls in sequence (ms): median %.3f  min %.3f  max %.3f"
                "  (in the host: dispatch %.3f, script handed to the runtime %.3f)\n",
                method.c_str(), bytes, times.size(), Percentile(times, 0.5), times.front(), times.back(),
                Median(dispatchMs), Median(scriptMs));
  } else {
    std::printf("bridge round trip, %zu calls in sequence (ms): median %.3f  p90 %.3f  p99 %.3f  min %.3f  max %.3f"
                "  (slowest: call %zu)\n",
                times.size(), Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0.99), times.front(),
                times.back(), slowest + 1);
  }
  CoUninitialize();
  return 0;
}
