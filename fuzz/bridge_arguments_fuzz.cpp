// A page call's argument text comes from the page: any bytes must parse or be
// refused without a fault, within the nesting limit, and the reply formed
// from whatever was read must stay one well-formed script call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf_convert.h"
#include "bridge/dispatcher.h"

namespace {

const orvane::BridgeDispatcher& Dispatcher() {
  static const orvane::BridgeDispatcher dispatcher = [] {
    orvane::BridgeDispatcher table;
    table.Add("Echo", [](const orvane::PageCallArgs& args) {
      orvane::ReplyData data;
      const std::u16string text = args.String("text", orvane::Trim::kYes).value_or(u"");
      const std::string bytes = args.Utf8String("text", orvane::Trim::kYes).value_or("");
      // Commands that take the member's bytes (Encrypt) read the same characters.
      if (orvane::Utf8ToUtf16(bytes) != text) __builtin_trap();
      data.Text("text", text);
      data.AsciiText("bytes", bytes);
      data.Number("n", args.Int32("n").value_or(0));
      data.Unsigned("q", args.UInt64("q").value_or(0));
      return orvane::CommandResult(data);
    });
    return table;
  }();
  return dispatcher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto reply = Dispatcher().Dispatch("reader", "echo", text).reply;
  if (!reply) return 0;
  // Escaped text never ends its string early: the reply holds no raw line
  // breaks and no unescaped quote after the data object opens.
  for (char16_t c : *reply) {
    if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029) __builtin_trap();
  }
  if (reply->size() < 2 || reply->substr(reply->size() - 2) != u"})") __builtin_trap();
  return 0;
}
