// An open registry key, and reading string values from one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace orvane {

class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { reset(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      reset();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }

  // The key opened for reading with the given access, or an empty object.
  static RegistryKey Open(HKEY root, const wchar_t* subKey, REGSAM access = KEY_READ);

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  void reset() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

  // The value's data as text, up to its first zero, read into a buffer of
  // maxBytes zero-filled bytes. With growOnMoreData a larger value is read
  // again into a buffer of its own size; without, it counts as absent.
  std::optional<std::wstring> ReadString(const wchar_t* valueName, DWORD maxBytes,
                                         bool growOnMoreData = false) const;

  std::optional<DWORD> ReadDword(const wchar_t* valueName) const;

 private:
  HKEY key_ = nullptr;
};

}  // namespace orvane
