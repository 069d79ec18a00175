// The part of libcurl's ABI the network task uses. The program links no
// libcurl: the suite's network module hands out libcurl's own functions
// through a table, by position. Everything here is plain C calling
// convention, as libcurl exports it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::curl {

// Results (CURLcode) the task itself produces besides libcurl's.
inline constexpr int kOk = 0;
inline constexpr int kFailedInit = 2;

// curl_global_init flags: the Windows socket start-up only.
inline constexpr long kGlobalWin32 = 2;

// Option numbers. Below 10000 an option takes a long, below 20000 an object
// pointer, below 30000 a function pointer.
enum Option : int {
  kWriteData = 10001,
  kUrl = 10002,
  kWriteFunction = 20011,
  kCookie = 10022,
  kHttpHeader = 10023,
  kHttpPost = 10024,
  kNoProgress = 43,
  kFollowLocation = 52,
  kProgressFunction = 20056,
  kProgressData = 10057,
  kSslVerifyPeer = 64,
  kSslVerifyHost = 81,
  kTimeoutMs = 155,
  kConnectTimeoutMs = 156,
};

enum class OptionKind { kLong, kObject, kFunction };
constexpr OptionKind KindOf(int option) {
  return option < 10000 ? OptionKind::kLong
                        : option < 20000 ? OptionKind::kObject : OptionKind::kFunction;
}

// curl_formadd argument tags.
enum FormTag : int {
  kFormCopyName = 1,
  kFormCopyContents = 4,
  kFormFile = 10,
  kFormEnd = 17,
};

using EasyCleanup = void (*)(void* easy);
using EasyInit = void* (*)();
using EasyPerform = int (*)(void* easy);
using EasySetopt = int (*)(void* easy, int option, ...);
using FormAdd = int (*)(void** first, void** last, ...);
using FormFree = void (*)(void* first);
using GlobalInit = int (*)(long flags);
using SlistAppend = void* (*)(void* list, const char* text);
using SlistFreeAll = void (*)(void* list);

using WriteCallback = std::size_t (*)(char* data, std::size_t size, std::size_t count, void* task);
using ProgressCallback = int (*)(void* task, double downloadTotal, double downloadNow,
                                 double uploadTotal, double uploadNow);

// Where the network module puts each function in its table.
enum TablePosition : std::uint32_t {
  kPosEasyCleanup = 2,
  kPosEasyInit = 6,
  kPosEasyPerform = 8,
  kPosEasySetopt = 13,
  kPosFormAdd = 18,
  kPosFormFree = 19,
  kPosGlobalInit = 25,
  kPosSlistAppend = 45,
  kPosSlistFreeAll = 46,
};

// The table "InitLibs" fills: the caller says in count how many entries it
// holds; the module fills what it has and leaves the others null. The suite
// hands out all its tables with 256 entries, and its module refuses a
// smaller one.
inline constexpr std::uint32_t kTableSize = 256;
struct FunctionTable {
  std::uint32_t count;
  void* entries[kTableSize];
};

// The functions read from a filled table; a null member is a function the
// module did not give, and calling it counts as a failed call.
struct Functions {
  EasyCleanup easyCleanup = nullptr;
  EasyInit easyInit = nullptr;
  EasyPerform easyPerform = nullptr;
  EasySetopt easySetopt = nullptr;
  FormAdd formAdd = nullptr;
  FormFree formFree = nullptr;
  GlobalInit globalInit = nullptr;
  SlistAppend slistAppend = nullptr;
  SlistFreeAll slistFreeAll = nullptr;
};

Functions FunctionsFromTable(const FunctionTable& table);

}  // namespace orvane::curl
