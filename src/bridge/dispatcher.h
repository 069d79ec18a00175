// Page calls on the bridge object "reader": the command is found by its
// method name, case aside, runs with the call's arguments, and its reply is
// formed for the page's callback.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/page_call_args.h"
#include "bridge/reply.h"

namespace orvane {

inline constexpr char kBridgeObjectName[] = "reader";

// What a command answers: nothing for the short reply, or its data.
using CommandResult = std::optional<ReplyData>;
using Command = std::function<CommandResult(const PageCallArgs&)>;

class BridgeDispatcher {
 public:
  // Commands are matched in the order added.
  void Add(std::string name, Command command);

  // Runs the call and answers the script that carries its reply; nothing
  // when the call is not for the bridge or the page named no callback.
  std::optional<std::u16string> Dispatch(const char* objectName, const char* methodName,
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
