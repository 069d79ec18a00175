// Whether the mall would open, from what the diagnosis found, in the order
// the program meets it: the first line of the report and the exit status.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// One exit status per class of cause; the README lists them.
enum class MallCause {
  kNone = 0,                // the mall would open
  kWindowsTooOld = 10,      // the program ends before anything else
  kRuntimeNotFound = 20,    // no place the browser is recorded names a usable install
  kRuntimeIncomplete = 21,  // a runtime file or the browser executable is missing
  kRuntimeNotMakers = 22,   // a runtime library is unsigned or signed by another publisher
  kRuntimeTooOld = 23,      // chrome.dll is below the minimum, or has no version
  kWebHostUnreachable = 40, // (only with the probe) the start page did not answer
};

inline constexpr int kWrongCommandLine = 2;

struct Finding {
  MallCause cause = MallCause::kNone;  // kNone: the mall opens, but something the user may meet
  std::string text;                    // what was found, for people, UTF-8
};

struct MallVerdict {
  bool opens = true;
  int exitStatus = 0;
  std::string firstLine;
  const Finding* first = nullptr;  // the cause, else the first warning, else none
};

// findings in the order the program meets them. The first that stops the
// program is the cause; a warning before it is not.
MallVerdict DecideMall(const std::vector<Finding>& findings);

// A short, stable name of each class for the JSON form ("runtime-not-found").
const char* CauseName(MallCause cause);

}  // namespace orvane
