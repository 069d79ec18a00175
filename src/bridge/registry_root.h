// The registry roots the page may name, and the names it may use for them.
#pragma once

#include <optional>
#include <string_view>

namespace orvane {

enum class RegistryRoot { kLocalMachine, kCurrentUser, kClassesRoot, kUsers };

// "HKLM"/"HKEY_LOCAL_MACHINE", "HKCU"/"HKEY_CURRENT_USER",
// "HKCR"/"HKEY_CLASSES_ROOT", "HKUS"/"HKEY_USERS", any letter case; nothing
// for any other name ("HKU" included).
std::optional<RegistryRoot> ParseRegistryRootName(std::u16string_view name);

}  // namespace orvane
