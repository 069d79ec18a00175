// The suite's tray-login module as the program sees it: two texts about the
// suite's environment, the state in the ANSI code page (bytes that are
// "环境正常" in code page 936) and a ciphered form, and the export that takes
// their buffers back. Every call is noted, "<export> <process id>", in
// "%TEMP%\VelTrayLoginCalls.log", and so is its loading ("Loaded").
//
// Variants for tests (ORVANE_TRAY_LOGIN_VARIANT): "no-free" lacks
// "FreeMiniEnvBuf", "no-state" and "no-cipher" answer null from one export.
#include <windows.h>

#include <cstring>
#include <string>

#include "suite/suite_exports_win.h"
#include "world_trace_win.h"

#ifndef ORVANE_TRAY_LOGIN_VARIANT
#define ORVANE_TRAY_LOGIN_VARIANT "full"
#endif

namespace {

constexpr char kState[] = "env=ok;label=\xbb\xb7\xbe\xb3\xd5\xfd\xb3\xa3;level=3";
constexpr char kCipheredState[] = "CIPHERED:656E763D6F6B3B6C6576656C3D33";

bool Is(const char* variant) { return std::strcmp(ORVANE_TRAY_LOGIN_VARIANT, variant) == 0; }

void Trace(const wchar_t* call) {
  orvane::world::AppendTrace(L"VelTrayLoginCalls.log",
                             std::wstring(call) + L" " + std::to_wstring(GetCurrentProcessId()));
}

// A buffer of the module's own heap, which only FreeMiniEnvBuf gives back.
char* Copy(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* buffer = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
  if (buffer) std::memcpy(buffer, text, size);
  return buffer;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Trace(L"Loaded");
  return TRUE;
}

extern "C" __declspec(dllexport) char* WINAPI GetMiniEnvState() {
  Trace(L"GetMiniEnvState");
  return Is("no-state") ? nullptr : Copy(kState);
}

extern "C" __declspec(dllexport) char* WINAPI GetMiniEnvStateEncrypted() {
  Trace(L"GetMiniEnvStateEncrypted");
  return Is("no-cipher") ? nullptr : Copy(kCipheredState);
}

// Both state exports must have the type the program calls them with.
[[maybe_unused]] constexpr orvane::suite::MiniEnvStateText kStateType = &GetMiniEnvState;
[[maybe_unused]] constexpr orvane::suite::MiniEnvStateText kEncryptedType = &GetMiniEnvStateEncrypted;

#ifndef ORVANE_TRAY_LOGIN_NO_FREE
extern "C" __declspec(dllexport) void WINAPI FreeMiniEnvBuf(char* buffer) {
  Trace(L"FreeMiniEnvBuf");
  if (buffer) HeapFree(GetProcessHeap(), 0, buffer);
}
[[maybe_unused]] constexpr orvane::suite::MiniEnvFreeBuffer kFreeType = &FreeMiniEnvBuf;
#endif
