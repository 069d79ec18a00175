// Reading a registry value as text: one rule for every reader in the program.
// The data need not end in a zero and its type is not examined; the text ends
// at the first zero or at the end of what was read. The readers differ only
// in how large a buffer they try first and whether a larger value is read
// again at its own size.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace orvane {

struct RegistryTextBuffer {
  // Bytes of the first attempt; 0 asks the value's size first and reads it whole.
  DWORD firstBytes = 0;
  // A value larger than firstBytes is read once more at its reported size;
  // without, it counts as absent.
  bool growOnMoreData = true;
};

// One query of the value into data (null: only its size) of *bytes bytes,
// answering the registry's status and updating *bytes as the registry does.
using RegistryQuery = std::function<LSTATUS(void* data, DWORD* bytes)>;

std::optional<std::wstring> ReadRegistryText(const RegistryQuery& query, RegistryTextBuffer buffer);

// The value at root\subKey through the shell's reader (SHGetValueW).
std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                             RegistryTextBuffer buffer);

}  // namespace orvane
