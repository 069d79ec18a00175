// The world's process sampler, for soaks of the running program:
//   process_sampler CLASS TITLE [INTERVAL_MS] [WAIT_MS]
// waits (WAIT_MS, 60 s by default) for a top-level window of that class and
// title, then samples its process every INTERVAL_MS (2 s by default) until
// the process ends, one line a sample on standard output:
//   sample <ms since the first> <private bytes> <handles> <gdi objects> <user objects>
// A first "process <pid>" line names the process, a "sources ..." line says
// where each figure came from, and "ended" follows the last sample.
//
// Wine 8 answers GetProcessHandleCount and GetGuiResources with nothing
// (0, the latter with ERROR_CALL_NOT_IMPLEMENTED) and leaves PrivateUsage 0,
// so each figure has a second source that Wine does keep: PagefileUsage (what
// Windows reports as PrivateUsage too), the handles it can copy, the
// process's own GDI handle table (read from its PEB) and its windows for
// USER objects. Windows answers the first sources and they are used there.
// Exit status: 0 the process ended, 1 no such window appeared, 2 a wrong
// command line.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "base/kernel_handle_win.h"

namespace {

using orvane::KernelHandle;

// One entry of the GDI handle table as Wine lays it out (the same size on
// both widths: the pointers are kept as 64-bit numbers).
struct GdiHandleEntry {
  std::uint64_t object;
  ULONG owner;
  USHORT unique;  // low byte: the extended type and, in its top bit, "stock"
  UCHAR type;     // 0 for a free entry
  UCHAR flags;
  std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr std::size_t kGdiHandleCount = 0x10000;
constexpr USHORT kGdiStockFlag = 0x80;
// GdiSharedHandleTable in a 32-bit PEB.
constexpr std::size_t kPebGdiTableOffset = 0x94;

struct Sample {
  std::uint64_t privateBytes = 0;
  unsigned long handles = 0;
  unsigned long gdiObjects = 0;
  unsigned long userObjects = 0;
};

struct Sources {
  const char* privateBytes = "PrivateUsage";
  const char* handles = "GetProcessHandleCount";
  const char* gdi = "GetGuiResources";
  const char* user = "GetGuiResources";
  bool operator!=(const Sources& other) const {
    return privateBytes != other.privateBytes || handles != other.handles || gdi != other.gdi || user != other.user;
  }
};

// The process's handles, found by copying each handle value in turn. Wine
// hands out the lowest free value first, so the values in use are dense and
// the walk can stop well past the last one found. (Wine's system-wide handle
// list is no way round: a soak that read it every few seconds while other
// processes started and ended lost the prefix's wineserver.)
unsigned long HandlesByCopying(HANDLE process) {
  constexpr std::uintptr_t kStep = 4;
  constexpr std::uintptr_t kGapAfterLast = 256;
  constexpr std::uintptr_t kLastValue = 1 << 24;
  unsigned long count = 0;
  std::uintptr_t lastFound = 0;
  for (std::uintptr_t value = kStep; value <= kLastValue && value <= lastFound + kGapAfterLast * kStep;
       value += kStep) {
    HANDLE copy = nullptr;
    if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS)) {
      CloseHandle(copy);
      ++count;
      lastFound = value;
    }
  }
  return count;
}

// The process's own GDI objects in its handle table, stock objects left out.
unsigned long GdiObjectsInTable(HANDLE process) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), &length) != 0) return 0;
  ULONG table = 0;
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset, &table,
                         sizeof(table), &read) ||
      !table) {
    return 0;
  }
  static std::vector<GdiHandleEntry> entries(kGdiHandleCount);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)), entries.data(),
                         entries.size() * sizeof(GdiHandleEntry), &read)) {
    return 0;
  }
  unsigned long count = 0;
  for (std::size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i) {
    if (entries[i].type != 0 && !(entries[i].unique & kGdiStockFlag)) ++count;
  }
  return count;
}

struct WindowCount {
  DWORD processId;
  unsigned long count = 0;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
  auto* tally = reinterpret_cast<WindowCount*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == tally->processId) ++tally->count;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  CountChild(window, param);
  // EnumChildWindows walks every descendant, not only the direct children.
  EnumChildWindows(window, CountChild, param);
  return TRUE;
}

// The process's windows: top-level, their descendants and message-only ones.
unsigned long WindowsOf(DWORD processId) {
  WindowCount tally{processId};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&tally));
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
    CountTopLevel(window, reinterpret_cast<LPARAM>(&tally));
  }
  return tally.count;
}

Sample Take(HANDLE process, DWORD processId, Sources& sources) {
  Sample sample;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
    sample.privateBytes = memory.PrivateUsage;
    if (!sample.privateBytes) {
      sample.privateBytes = memory.PagefileUsage;
      sources.privateBytes = "PagefileUsage";
    }
  }
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles) && handles) {
    sample.handles = handles;
  } else {
    sample.handles = HandlesByCopying(process);
    sources.handles = "handle-copies";
  }
  SetLastError(ERROR_SUCCESS);
  sample.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
    sample.gdiObjects = GdiObjectsInTable(process);
    sources.gdi = "gdi-handle-table";
  }
  SetLastError(ERROR_SUCCESS);
  sample.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
    sample.userObjects = WindowsOf(processId);
    sources.user = "windows";
  }
  return sample;
}

bool ReadNumber(const wchar_t* text, unsigned long& value) {
  wchar_t* end = nullptr;
  value = std::wcstoul(text, &end, 10);
  return end != text && *end == L'\0';
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  unsigned long intervalMs = 2000;
  unsigned long waitMs = 60000;
  if (argc < 3 || argc > 5 || (argc > 3 && !ReadNumber(argv[3], intervalMs)) ||
      (argc > 4 && !ReadNumber(argv[4], waitMs)) || intervalMs == 0) {
    std::fprintf(stderr, "usage: process_sampler CLASS TITLE [INTERVAL_MS] [WAIT_MS]\n");
    return 2;
  }
  HWND window = nullptr;
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  while (!(window = FindWindowW(argv[1], argv[2]))) {
    if (GetTickCount64() > deadline) {
      std::fprintf(stderr, "process_sampler: no window of that class and title\n");
      return 1;
    }
    Sleep(100);
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_DUP_HANDLE | SYNCHRONIZE, FALSE, processId));
  if (!process) {
    std::fprintf(stderr, "process_sampler: cannot open process %lu (error %lu)\n", processId, GetLastError());
    return 1;
  }
  std::printf("process %lu\n", processId);
  std::fflush(stdout);
  Sources printed{nullptr, nullptr, nullptr, nullptr};
  const ULONGLONG start = GetTickCount64();
  do {
    Sources sources;
    const Sample sample = Take(process.get(), processId, sources);
    // The process may have ended while it was sampled: that sample is not its.
    if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) break;
    if (sources != printed) {
      std::printf("sources private=%s handles=%s gdi=%s user=%s\n", sources.privateBytes, sources.handles,
                  sources.gdi, sources.user);
      printed = sources;
    }
    std::printf("sample %llu %llu %lu %lu %lu\n", GetTickCount64() - start,
                static_cast<unsigned long long>(sample.privateBytes), sample.handles, sample.gdiObjects,
                sample.userObjects);
    std::fflush(stdout);
  } while (WaitForSingleObject(process.get(), intervalMs) == WAIT_TIMEOUT);
  std::printf("ended\n");
  return 0;
}
