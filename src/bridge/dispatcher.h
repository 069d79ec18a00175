// Page calls on the bridge object "reader": the command is found by its
// method name, case aside, runs with the call's arguments, and its reply is
// formed for the page's callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/page_call_args.h"
#include "bridge/reply.h"

namespace orvane {

inline constexpr char kBridgeObjectName[] = "reader";

// What a command answers: nothing for the short reply, or its data; and,
// when the command's work must follow its reply (closing the window, telling
// the suite), what to do once the reply has reached the page.
class CommandResult {
 public:
  CommandResult() = default;
  CommandResult(ReplyData data) : data_(std::move(data)) {}  // NOLINT: a reply is a result

  CommandResult& AfterReply(std::function<void()> action) {
    afterReply_ = std::move(action);
    return *this;
  }

  const ReplyData* data() const { return data_ ? &*data_ : nullptr; }
  std::function<void()> TakeAfterReply() { return std::exchange(afterReply_, nullptr); }

 private:
  std::optional<ReplyData> data_;
  std::function<void()> afterReply_;
};
using Command = std::function<CommandResult(const PageCallArgs&)>;

// The one-member answers most commands give: {"<name>":<value>}.
CommandResult Answer(std::string_view name, std::u16string_view text);
CommandResult Answer(std::string_view name, std::int64_t number);

// A dispatched call: the script that carries the reply (none when the call
// is not for the bridge or names no callback), and the command's work that
// must follow it.
struct PageCallOutcome {
  std::optional<std::u16string> reply;
  std::function<void()> afterReply;
};

class BridgeDispatcher {
 public:
  // Commands are matched in the order added.
  void Add(std::string name, Command command);

  // Runs the call and answers the script that carries its reply; no script
  // when the call is not for the bridge or the page named no callback.
  PageCallOutcome Dispatch(const char* objectName, const char* methodName,
                                         std::string_view argumentText) const;

 private:
  struct Entry {
    std::string name;
    Command command;
  };
  const Entry* Find(std::string_view methodName) const;

  std::vector<Entry> commands_;
};

// ASCII case-insensitive equality, as method and object names are compared.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

}  // namespace orvane
