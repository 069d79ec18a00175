#include "bridge/command_table_win.h"

#include <string>
#include <string_view>

#include "base/ansi_text_win.h"
#include "base/page_text_win.h"
#include "crypto/base64.h"
#include "crypto/bridge_key.h"
#include "crypto/request_signature.h"
#include "crypto/service_exchange.h"
#include "suite/mini_env_state_win.h"

namespace orvane {
namespace {

// Base64 and hexadecimal texts are ASCII, so each byte is one character.
std::u16string FromAscii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::string AnsiArgument(const PageCallArgs& args, const char* name) {
  return ToAnsi(FromPageText(args.String(name, Trim::kYes).value_or(u"")));
}

CommandResult Encrypt(const PageCallArgs& args) {
  std::string q;
  std::string skey;
  std::string sign;
  if (args.valid()) {
    q = EncryptForService(BridgeKey(), AnsiArgument(args, "plaintext"), skey);
    sign = SignEncryptReply(AnsiArgument(args, "signdata"), skey, q);
  }
  ReplyData data;
  data.Text("q", FromAscii(q)).Text("skey", FromAscii(skey)).Text("sign", FromAscii(sign));
  return CommandResult(data);
}

CommandResult Decrypt(const PageCallArgs& args) {
  const std::string skey = AnsiArgument(args, "skey");
  const std::string q = AnsiArgument(args, "q");
  if (skey.empty() || q.empty()) return Answer("Decrypt", u"");
  return Answer("Decrypt", FromAscii(DecryptFromService(BridgeKey(), skey, q)));
}

CommandResult GetMiniEnvState(const PageCallArgs&) {
  std::wstring state;
  std::wstring cipheredState;
  if (!QueryMiniEnvState(state, cipheredState)) {
    state.clear();
    cipheredState.clear();
  }
  const std::string ansi = ToAnsi(state);
  ReplyData data;
  data.Text("State", FromAscii(Base64Encode(std::span(
                         reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size()))))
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
