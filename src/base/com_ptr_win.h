// Owns one reference to a COM interface (the program's and the world's).
#pragma once

#include <unknwn.h>

#include "base/unique_handle.h"

namespace orvane {

template <typename Interface>
struct ComReferenceTraits {
  using Handle = Interface*;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle pointer) { pointer->Release(); }
};

// Takes no reference of its own: constructing or resetting it from a pointer
// adopts the reference the pointer came with, and it is never copied.
template <typename Interface>
class ComPtr : public UniqueHandle<ComReferenceTraits<Interface>> {
  using Owner = UniqueHandle<ComReferenceTraits<Interface>>;

 public:
  using Owner::Owner;
  ComPtr() = default;

  Interface* operator->() const { return this->get(); }
  // For functions that hand out a new reference; any held one is released.
  using Owner::put;
  void** put_void() { return reinterpret_cast<void**>(this->put()); }
};

}  // namespace orvane
