/*
 * Matches page calls to commands by case-insensitive ASCII name and forms the callback reply. Add
 * appends entries, and Find scans them in order and returns the first match. Dispatch runs the
 * found command and takes its after-reply action. It then formats either an ok reply with the
 * command's data or an unknown-method reply.
 */
#include "bridge/dispatcher.h"

#include <algorithm>

namespace orvane {
namespace {

// Only A to Z are folded; bytes outside ASCII compare as they are.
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

CommandResult Answer(std::string_view name, std::u16string_view text) {
  ReplyData data;
  data.Text(name, text);
  return data;
}

CommandResult Answer(std::string_view name, std::int64_t number) {
  ReplyData data;
  data.Number(name, number);
  return data;
}

PageCallOutcome BridgeDispatcher::Dispatch(const char* objectName, const char* methodName,
                                           std::string_view argumentText) const {
  // A null name or another object gives an outcome with no reply and no action.
  if (!objectName || !methodName || !EqualsAsciiNoCase(objectName, kBridgeObjectName)) return {};
  const PageCallArgs args = PageCallArgs::Read(argumentText);
  const Entry* entry = Find(methodName);
  // The command runs even when no one can be answered.
  CommandResult result = entry ? entry->command(args) : CommandResult();
  PageCallOutcome outcome{std::nullopt, result.TakeAfterReply()};
  if (const std::optional<std::u16string> callback = args.CallbackName()) {
    outcome.reply = entry ? FormatReply(*callback, kReplyOk, result.data())
                          : FormatReply(*callback, kReplyUnknownMethod, nullptr);
  }
  return outcome;
}

}  // namespace orvane
