// The two machine identifiers the suite's base module computes, kept once
// fetched. Both share one lock, so a fetch of one waits for the other.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace orvane {

enum class MachineId { kMid, kMid2 };

class MachineIdCache {
 public:
  // fetch answers the identifier from its source, empty when unavailable.
  using Fetch = std::function<std::wstring(MachineId)>;
  explicit MachineIdCache(Fetch fetch) : fetch_(std::move(fetch)) {}

  // The kept text, fetched first when none is kept. An empty answer is not
  // kept, so the next request asks the source again.
  std::wstring Get(MachineId id);

 private:
  Fetch fetch_;
  std::mutex lock_;
  std::wstring mid_;
  std::wstring mid2_;
};

}  // namespace orvane
