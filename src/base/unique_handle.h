// The one owner template behind every handle kind: moved, reset and released alike.
#pragma once

#include <utility>

namespace orvane {

// Traits name the kind:
//   using Handle = ...;               the handle type
//   static Handle Invalid();          what an empty owner holds
//   static void Close(Handle);        gives a held handle back
//   static bool IsValid(Handle);      optional: where more than one value
//                                     means "none", the others count as empty
// Each kind keeps one name (KernelHandle, RegistryKey, ...) for its alias.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  // Takes ownership.
  explicit UniqueHandle(Handle handle) noexcept : handle_(Normal(handle)) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

  // Closes what is held, then holds handle. The new one is in place before
  // the old one closes, so nothing can see a closed handle in this owner.
  void reset(Handle handle = Traits::Invalid()) noexcept {
    const Handle old = std::exchange(handle_, Normal(handle));
    if (old != Traits::Invalid()) Traits::Close(old);
  }

  // Hands the handle over without closing it; this owner is empty after.
  Handle release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

 protected:
  // For a kind whose creators hand out handles through a pointer (a derived
  // type publishes it): closes what is held and gives the empty slot.
  Handle* put() noexcept {
    reset();
    return &handle_;
  }

 private:
  static Handle Normal(Handle handle) noexcept {
    if constexpr (requires { Traits::IsValid(handle); }) {
      return Traits::IsValid(handle) ? handle : Traits::Invalid();
    } else {
      return handle;
    }
  }

  Handle handle_ = Traits::Invalid();
};

}  // namespace orvane
