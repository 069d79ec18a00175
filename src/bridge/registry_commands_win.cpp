// The page's registry reads. ReadRegSZ answers the text as stored: the reply
// stays UTF-16 up to the page. The numeric reads answer "default" when the
// value is missing or longer than the number; its registry type is not asked.
#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/registry_text_win.h"
#include "base/utf_convert.h"
#include "bridge/command_table_win.h"
#include "bridge/registry_root.h"

namespace orvane {
namespace {

struct RegistryPlace {
  HKEY root;
  std::wstring subKey;
  std::wstring valueName;
};

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kCurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::kUsers: return HKEY_USERS;
  }
  return nullptr;
}

// "rootkey" must name a root; "subkey" and "valuename" are trimmed, empty when absent.
std::optional<RegistryPlace> ReadRegistryPlace(const PageCallArgs& args) {
  const std::optional<std::u16string> rootName = args.String("rootkey", Trim::kNo);
  if (!rootName) return std::nullopt;
  const std::optional<RegistryRoot> root = ParseRegistryRootName(*rootName);
  if (!root) return std::nullopt;
  return RegistryPlace{RootKey(*root), FromPageText(args.String("subkey", Trim::kYes).value_or(u"")),
                       FromPageText(args.String("valuename", Trim::kYes).value_or(u""))};
}

// A 260-character buffer first; a larger value once more at its own size.
std::u16string ReadRegistryText(const RegistryPlace& place) {
  return ToPageText(orvane::ReadRegistryText(place.root, place.subKey.c_str(), place.valueName.c_str(),
                                             {MAX_PATH * sizeof(wchar_t), true})
                        .value_or(L""));
}

// The number read into a buffer that holds the default beforehand, so that a
// missing value, or one longer than the buffer, leaves the default.
template <typename Number>
Number ReadRegistryNumber(const RegistryPlace& place, Number fallback) {
  Number value = fallback;
  DWORD bytes = sizeof(value);
  if (SHGetValueW(place.root, place.subKey.c_str(), place.valueName.c_str(), nullptr, &value,
                  &bytes) != ERROR_SUCCESS) {
    return fallback;
  }
  return value;
}

}  // namespace

void AddRegistryNumberCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("ReadRegDWORD", [](const PageCallArgs& args) {
    const std::optional<RegistryPlace> place = ReadRegistryPlace(args);
    ReplyData data;
    data.Unsigned("ReadRegDWORD",
                  place ? ReadRegistryNumber<DWORD>(*place, args.UInt32("default").value_or(0)) : 0);
    return CommandResult(data);
  });
  dispatcher.Add("ReadRegQWORD", [](const PageCallArgs& args) {
    const std::optional<RegistryPlace> place = ReadRegistryPlace(args);
    ReplyData data;
    data.Unsigned("ReadRegQWORD",
                  place ? ReadRegistryNumber<std::uint64_t>(*place, args.UInt64("default").value_or(0)) : 0);
    return CommandResult(data);
  });
}

void AddRegistryTextCommand(BridgeDispatcher& dispatcher) {
  dispatcher.Add("ReadRegSZ", [](const PageCallArgs& args) {
    const std::optional<RegistryPlace> place = ReadRegistryPlace(args);
    return Answer("ReadRegSZ", place ? ReadRegistryText(*place) : std::u16string());
  });
}

}  // namespace orvane
