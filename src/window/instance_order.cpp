#include "window/instance_order.h"

namespace orvane {

bool IsNewerStart(const InstanceStart& a, const InstanceStart& b) {
  if (a.startTime != b.startTime) return a.startTime > b.startTime;
  return a.processId > b.processId;
}

InstanceVerdict JudgeInstances(const InstanceStart& self,
                               const std::vector<std::optional<InstanceStart>>& others) {
  InstanceVerdict verdict;
  for (std::size_t i = 0; i < others.size(); ++i) {
    if (!others[i]) continue;
    if (IsNewerStart(*others[i], self)) {
      verdict.giveWay = true;
    } else if (IsNewerStart(self, *others[i])) {
      verdict.older.push_back(i);
    }
  }
  // One that gives way closes nobody: the newer instance takes care of them.
  if (verdict.giveWay) verdict.older.clear();
  return verdict;
}

}  // namespace orvane
