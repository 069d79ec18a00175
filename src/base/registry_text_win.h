// Reading a registry value as text through the Windows registry functions;
// the rule itself is portable (base/registry_text.h).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/registry_text.h"

namespace orvane {

// One query of the value into data (null: only its size) of *bytes bytes,
// answering the registry's status and updating *bytes as the registry does.
using RegistryQuery = std::function<LSTATUS(void* data, DWORD* bytes)>;

std::optional<std::wstring> ReadRegistryText(const RegistryQuery& query, RegistryTextBuffer buffer);

// The value at root\subKey through the shell's reader (SHGetValueW).
std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                             RegistryTextBuffer buffer);

}  // namespace orvane
