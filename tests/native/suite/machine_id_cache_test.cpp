#include "suite/machine_id_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// A source that answers from a script and notes every question.
struct ScriptedSource {
  std::vector<std::wstring> answers;
  std::vector<MachineId> asked;
  std::wstring operator()(MachineId id) {
    asked.push_back(id);
    if (answers.empty()) return {};
    std::wstring next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
};

TEST(MachineIdCacheTest, KeepsWhatTheSourceGaveAndAsksAgainAfterNothing) {
  ScriptedSource source{{L"", L"MID-1", L"SECOND-1"}, {}};
  MachineIdCache cache([&source](MachineId id) { return source(id); });
  EXPECT_EQ(cache.Get(MachineId::kMid), L"");        // the suite is not there yet
  EXPECT_EQ(cache.Get(MachineId::kMid), L"MID-1");   // asked again, and kept
  EXPECT_EQ(cache.Get(MachineId::kMid), L"MID-1");
  EXPECT_EQ(cache.Get(MachineId::kMid2), L"SECOND-1");
  EXPECT_EQ(cache.Get(MachineId::kMid2), L"SECOND-1");
  EXPECT_EQ(source.asked,
            (std::vector<MachineId>{MachineId::kMid, MachineId::kMid, MachineId::kMid2}));
}

}  // namespace
}  // namespace orvane
