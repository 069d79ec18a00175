#include "bridge/command_table_win.h"

#include <string>
#include <string_view>

#include "base/ansi_text_win.h"
#include "base/utf_convert.h"
#include "crypto/base64.h"
#include "crypto/bridge_key.h"
#include "crypto/request_signature.h"
#include "crypto/service_exchange.h"
#include "suite/mini_env_state_win.h"

namespace orvane {
namespace {

// The exchange takes the page's texts in the thread's ANSI code page, the
// bytes the service also uses. Base64 is ASCII and so passes from the
// argument's UTF-8 as it is; only other text goes through the code page.
std::string AnsiArgument(const PageCallArgs& args, const char* name) {
  return Utf8ToAnsi(args.Utf8String(name, Trim::kYes).value_or(std::string()));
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
  data.AsciiText("q", q).AsciiText("skey", skey).AsciiText("sign", sign);
  return CommandResult(data);
}

CommandResult Decrypt(const PageCallArgs& args) {
  const std::string skey = AnsiArgument(args, "skey");
  const std::string q = AnsiArgument(args, "q");
  if (skey.empty() || q.empty()) return Answer("Decrypt", u"");
  ReplyData data;
  data.AsciiText("Decrypt", DecryptFromService(BridgeKey(), skey, q));
  return CommandResult(data);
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
