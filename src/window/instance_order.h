// Which of the running instances keeps the screen: the newest start wins.
// "Newest" is the later process start; the process id settles a tie, so any
// two instances agree on which of them is the newer one whatever order they
// reach their decision in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

struct InstanceStart {
  std::uint64_t startTime = 0;  // the process's creation time, in any fixed unit
  std::uint32_t processId = 0;
};

// True when a started after b (the larger id when both started at once).
bool IsNewerStart(const InstanceStart& a, const InstanceStart& b);

struct InstanceVerdict {
  // A newer instance already has a main window: this one gives way and
  // closes instead of showing.
  bool giveWay = false;
  // Positions (in the list given) of the older instances whose windows this
  // one closes once it shows; empty when it gives way.
  std::vector<std::size_t> older;
};

// others: the start of each other instance found, in the order of its window;
// an instance whose start could not be read is left alone (neither closed
// nor a reason to give way), as is one that cannot be found at all.
InstanceVerdict JudgeInstances(const InstanceStart& self,
                               const std::vector<std::optional<InstanceStart>>& others);

}  // namespace orvane
