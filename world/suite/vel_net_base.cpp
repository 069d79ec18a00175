// The suite's network module as the program sees it: "InitLibs" fills the
// program's table with libcurl's own functions (linked in, static, TLS
// through the system's Schannel) at the positions the program reads.
// Each load of the module and each InitLibs call is noted,
// "<Load|InitLibs> <process id>", in "%TEMP%\VelNetBaseCalls.log", so a
// test can count how often a process tried the module.
//
// A table whose count is below 256 is refused (-1) and left untouched.
// Built with ORVANE_NET_MODULE_REFUSES, InitLibs fails (a damaged module).
#include <windows.h>

// The program still calls the form interface that libcurl marks as old.
#define CURL_DISABLE_DEPRECATION
#include <curl/curl.h>

#include <string>

#include "campaign/net_module_exports_win.h"
#include "world_trace_win.h"

namespace {

using orvane::curl::FunctionTable;

void Trace(const wchar_t* call) {
  orvane::world::AppendTrace(L"VelNetBaseCalls.log",
                             std::wstring(call) + L" " + std::to_wstring(GetCurrentProcessId()));
}

template <typename Function>
void Put(FunctionTable& table, std::uint32_t position, Function function) {
  // The table carries code addresses; the program casts each back to its type.
  if (position < table.count) table.entries[position] = reinterpret_cast<void*>(function);
}

// Each handle receives through the buffer the curl tool of the same build
// uses (100 KiB rather than libcurl's 16 KiB): under Wine every read is a
// Winsock call and a Schannel decryption, so the suite's module, not the
// program, decides how many a body takes.
[[maybe_unused]] CURL* EasyInitWithToolsBuffer() {
  CURL* handle = curl_easy_init();
  if (handle) curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 102400L);
  return handle;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Trace(L"Load");
  return TRUE;
}

extern "C" __declspec(dllexport) int WINAPI InitLibs(FunctionTable* table) {
  Trace(L"InitLibs");
  if (!table) return -1;
#ifdef ORVANE_NET_MODULE_REFUSES
  return -1;
#else
  using namespace orvane::curl;
  // The suite's tables all hold 256 entries; a caller that offers fewer gets
  // nothing, not a table filled past its end.
  if (table->count < kTableSize) return -1;
  table->count = kTableSize;
  for (std::uint32_t i = 0; i < table->count; ++i) table->entries[i] = nullptr;
  Put(*table, kPosEasyCleanup, &curl_easy_cleanup);
  Put(*table, kPosEasyInit, &EasyInitWithToolsBuffer);
  Put(*table, kPosEasyPerform, &curl_easy_perform);
  Put(*table, kPosEasySetopt, &curl_easy_setopt);
  Put(*table, kPosFormAdd, &curl_formadd);
  Put(*table, kPosFormFree, &curl_formfree);
  Put(*table, kPosGlobalInit, &curl_global_init);
  Put(*table, kPosSlistAppend, &curl_slist_append);
  Put(*table, kPosSlistFreeAll, &curl_slist_free_all);
  return 0;
#endif
}

[[maybe_unused]] constexpr orvane::NetModuleInitLibs kInitLibsType = &InitLibs;
