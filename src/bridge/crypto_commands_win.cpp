#include "bridge/command_table_win.h"

#include <string>
#include <string_view>

#include "base/ansi_text_win.h"
#include "base/utf_convert.h"
#include "bridge/exchange_commands.h"
#include "crypto/base64.h"
#include "crypto/bridge_key.h"
#include "suite/mini_env_state_win.h"

namespace orvane {
namespace {

// The exchange takes the page's texts in the thread's ANSI code page, the
// bytes the service also uses. Base64 is ASCII and so passes from the
// argument's UTF-8 as it is; only other text goes through the code page.
CommandResult Encrypt(const PageCallArgs& args) { return EncryptCommand(args, BridgeKey(), Utf8ToAnsi); }

CommandResult Decrypt(const PageCallArgs& args) { return DecryptCommand(args, BridgeKey(), Utf8ToAnsi); }

CommandResult GetMiniEnvState(const PageCallArgs&) {
  std::wstring state;
  std::wstring cipheredState;
  if (!QueryMiniEnvState(state, cipheredState)) {
    state.clear();
    cipheredState.clear();
  }
  const std::string ansi = ToAnsi(state);
  ReplyData data;
  data.AsciiText("State", Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size())))
      .Text("CipheredState", ToPageText(cipheredState));
  return CommandResult(data);
}

}  // namespace

void AddCryptoCommands(BridgeDispatcher& dispatcher) {
  dispatcher.Add("Decrypt", Decrypt);
  dispatcher.Add("Encrypt", Encrypt);
}

void AddEnvironmentStateCommand(BridgeDispatcher& dispatcher) {
  dispatcher.Add("GetMiniEnvState", GetMiniEnvState);
}

}  // namespace orvane
