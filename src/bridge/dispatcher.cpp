#include "bridge/dispatcher.h"

#include <algorithm>

namespace orvane {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

void BridgeDispatcher::Add(std::string name, Command command) {
  commands_.push_back({std::move(name), std::move(command)});
}

const BridgeDispatcher::Entry* BridgeDispatcher::Find(std::string_view methodName) const {
  for (const Entry& entry : commands_) {
    if (EqualsAsciiNoCase(entry.name, methodName)) return &entry;
  }
  return nullptr;
}

std::optional<std::u16string> BridgeDispatcher::Dispatch(const char* objectName,
                                                         const char* methodName,
                                                         std::string_view argumentText) const {
  if (!objectName || !methodName || !EqualsAsciiNoCase(objectName, kBridgeObjectName)) {
    return std::nullopt;
  }
  const PageCallArgs args = PageCallArgs::Read(argumentText);
  const Entry* entry = Find(methodName);
  // The command runs even when no one can be answered.
  const CommandResult result = entry ? entry->command(args) : CommandResult();
  const std::optional<std::u16string> callback = args.CallbackName();
  if (!callback) return std::nullopt;
  if (!entry) return FormatReply(*callback, kReplyUnknownMethod, nullptr);
  return FormatReply(*callback, kReplyOk, result ? &*result : nullptr);
}

}  // namespace orvane
