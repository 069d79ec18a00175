// Calls an operation by its slot number in an object's table, the way a
// module compiled elsewhere reaches it.
#pragma once

#include <cstdint>

namespace orvane::test {

template <typename Result, typename... Args>
Result CallSlot(void* object, int slot, Args... args) {
  // Member operations take the object in ECX; g++ accepts the convention on
  // a plain function pointer but warns that it is not a class member.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
  using Function = Result(__thiscall*)(void*, Args...);
#pragma GCC diagnostic pop
  void** table = *static_cast<void***>(object);
  return reinterpret_cast<Function>(table[slot])(object, args...);
}

}  // namespace orvane::test
