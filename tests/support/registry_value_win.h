// Sets a registry value for the length of a test and puts back what was there.
#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// Saves the value's type and bytes when constructed and writes them back when destroyed, so a test
// can change the value freely in between. A value absent at construction is deleted again on
// destruction instead. SetString, SetDword, Delete and ReadString act on the live registry, never
// on the saved copy.
class ScopedRegistryValue {
 public:
  ScopedRegistryValue(HKEY root, std::wstring key, std::wstring value)
      : root_(root), key_(std::move(key)), value_(std::move(value)) {
    DWORD size = 0;
    // The first call, with no buffer, only learns the size and type; success means the value
    // exists, even when it is empty.
    if (SHGetValueW(root_, key_.c_str(), value_.c_str(), &type_, nullptr, &size) == ERROR_SUCCESS) {
      saved_.emplace(size, 0);
      SHGetValueW(root_, key_.c_str(), value_.c_str(), &type_, saved_->data(), &size);
    }
  }
  ~ScopedRegistryValue() {
    if (saved_) {
      SHSetValueW(root_, key_.c_str(), value_.c_str(), type_, saved_->data(),
                  static_cast<DWORD>(saved_->size()));
    } else {
      // The value was absent at the start, so whatever the test wrote is removed.
      SHDeleteValueW(root_, key_.c_str(), value_.c_str());
    }
  }
  ScopedRegistryValue(const ScopedRegistryValue&) = delete;
  ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

  void SetString(const std::wstring& text) const {
    // The size counts the closing zero: "ab" gives (2 + 1) * 2 = 6 bytes.
    SHSetValueW(root_, key_.c_str(), value_.c_str(), REG_SZ, text.c_str(),
                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  void SetDword(DWORD number) const {
    SHSetValueW(root_, key_.c_str(), value_.c_str(), REG_DWORD, &number, sizeof(number));
  }
  void Delete() const { SHDeleteValueW(root_, key_.c_str(), value_.c_str()); }
  // The value as text now; empty when absent.
  std::wstring ReadString() const {
    wchar_t text[1024] = {};
    // One character is held back so the text stays zero-terminated; a longer value fails the call
    // and gives empty.
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (SHGetValueW(root_, key_.c_str(), value_.c_str(), nullptr, text, &size) != ERROR_SUCCESS) return {};
    return text;
  }

 private:
  HKEY root_;
  std::wstring key_;
  std::wstring value_;
  DWORD type_ = REG_NONE;
  std::optional<std::vector<BYTE>> saved_;
};

}  // namespace orvane::test
