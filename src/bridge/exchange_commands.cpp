/*
 * Implements Encrypt and Decrypt over the crypto library. Each argument is read through
 * ServiceText, which keeps ASCII text as a view and converts only non-ASCII text with the caller's
 * ServiceBytes function. EncryptCommand seals plaintext under a fresh skey and signs signdata with
 * skey and q; DecryptCommand opens q with skey.
 */
#include "bridge/exchange_commands.h"

#include <string_view>
#include <utility>

#include "base/utf_convert.h"
#include "crypto/request_signature.h"
#include "crypto/service_exchange.h"

namespace orvane {
namespace {

// An argument as the service's bytes. Large arguments are Base64, read in
// place from the call's text; only other text is converted.
class ServiceText {
 public:
  ServiceText(const PageCallArgs& args, const char* name, ServiceBytes toService) {
    text_ = args.Utf8View(name, Trim::kYes, converted_).value_or(std::string_view());
    // Example: a non-ASCII plaintext is copied, converted and then viewed from converted_, while a
    // Base64 argument stays a view.
    if (!IsAscii(text_)) {
      converted_ = toService(std::string(text_));
      text_ = converted_;
    }
  }
  // A copy would leave its text_ viewing the other object's converted_ buffer.
  ServiceText(const ServiceText&) = delete;
  ServiceText& operator=(const ServiceText&) = delete;

  std::string_view text() const { return text_; }

 private:
  std::string converted_;
  std::string_view text_;
};

}  // namespace

CommandResult EncryptCommand(const PageCallArgs& args, const RsaPublicKey& serviceKey, ServiceBytes toService) {
  std::string q;
  std::string skey;
  std::string sign;
  // For unreadable arguments all three fields stay empty but are still sent.
  if (args.valid()) {
    q = EncryptForService(serviceKey, ServiceText(args, "plaintext", toService).text(), skey);
    // Each temporary ServiceText lives to the end of its full expression, so its view stays valid
    // for the call that uses it.
    sign = SignEncryptReply(ServiceText(args, "signdata", toService).text(), skey, q);
  }
  ReplyData data;
  data.AsciiText("q", std::move(q)).AsciiText("skey", std::move(skey)).AsciiText("sign", std::move(sign));
  return CommandResult(std::move(data));
}

CommandResult DecryptCommand(const PageCallArgs& args, const RsaPublicKey& serviceKey, ServiceBytes toService) {
  const ServiceText skey(args, "skey", toService);
  const ServiceText q(args, "q", toService);
  if (skey.text().empty() || q.text().empty()) return Answer("Decrypt", u"");
  ReplyData data;
  data.AsciiText("Decrypt", DecryptFromService(serviceKey, skey.text(), q.text()));
  return CommandResult(std::move(data));
}

}  // namespace orvane
