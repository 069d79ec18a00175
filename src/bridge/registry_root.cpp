/*
 * Maps the registry root names a page may send to RegistryRoot values. It searches a fixed table
 * in order and compares names without regard to ASCII letter case.
 */
#include "bridge/registry_root.h"

#include <algorithm>

namespace orvane {
namespace {

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  // Only a to z are folded to upper case, so "hkcu" matches "HKCU" but non-ASCII letters must
  // match exactly.
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  // The sizes are compared first, so the three-iterator std::equal never reads past the end of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

struct RootName {
  std::u16string_view name;
  RegistryRoot root;
};

constexpr RootName kRootNames[] = {
    {u"HKLM", RegistryRoot::kLocalMachine}, {u"HKEY_LOCAL_MACHINE", RegistryRoot::kLocalMachine},
    {u"HKCU", RegistryRoot::kCurrentUser},  {u"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},
    {u"HKCR", RegistryRoot::kClassesRoot},  {u"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},
    {u"HKUS", RegistryRoot::kUsers},        {u"HKEY_USERS", RegistryRoot::kUsers},
};

}  // namespace

std::optional<RegistryRoot> ParseRegistryRootName(std::u16string_view name) {
  for (const RootName& entry : kRootNames) {
    if (SameNoCase(name, entry.name)) return entry.root;
  }
  // No partial or prefix match counts, so "HKU" or "HKLM\\x" gives nothing.
  return std::nullopt;
}

}  // namespace orvane
