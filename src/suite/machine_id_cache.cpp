/*
 * Answers a machine identifier from its kept copy, calling the fetch function only while that copy
 * is empty.
 */
#include "suite/machine_id_cache.h"

namespace orvane {

std::wstring MachineIdCache::Get(MachineId id) {
  std::lock_guard guard(lock_);
  std::wstring& kept = id == MachineId::kMid ? mid_ : mid2_;
  if (kept.empty()) kept = fetch_(id);
  return kept;
}

}  // namespace orvane
