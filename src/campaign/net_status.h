// The states of a network task, as its callers read them.
#pragma once

namespace orvane {

enum NetTaskStatus : int {
  kNetTaskCreated = 4096,   // never run (or run without a URL)
  kNetTaskRunning = 4099,
  kNetTaskFailed = 4100,
  kNetTaskSucceeded = 4101,
};

}  // namespace orvane
