// Replies to page calls: callbackName({"code":0, "data":{...}}).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr int kReplyOk = 0;
inline constexpr int kReplyUnknownMethod = 404;

// The members of a reply's "data" object, in the order added. Text values
// are always written as JSON strings, escaped.
class ReplyData {
 public:
  // Members are joined by ", " as most replies have it; a few commands' data
  // is joined without the blank, and their pages may compare the text.
  enum class Separator { kCommaBlank, kComma };
  ReplyData() = default;
  explicit ReplyData(Separator separator) : separator_(separator) {}

  ReplyData& Text(std::string_view name, std::u16string_view value);
  // A text the program made in ASCII (Base64, hex), each byte one character.
  ReplyData& AsciiText(std::string_view name, std::string_view value);
  ReplyData& Number(std::string_view name, std::int64_t value);
  ReplyData& Unsigned(std::string_view name, std::uint64_t value);

  bool empty() const { return members_.empty(); }
  // The inside of the data object: "\"a\":1, \"b\":\"x\"".
  const std::u16string& members() const { return members_; }

 private:
  void Name(std::string_view name);

  Separator separator_ = Separator::kCommaBlank;
  std::u16string members_;
};

// The script that hands a reply to the page's callback; the short form when
// there is no data.
std::u16string FormatReply(std::u16string_view callbackName, int code, const ReplyData* data);

}  // namespace orvane
