// Replies to page calls: callbackName({"code":0, "data":{...}}).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // It is kept as it is and escaped once, straight into the reply's script:
  // a large Base64 text is widened to UTF-16 only there.
  ReplyData& AsciiText(std::string_view name, std::string value);
  ReplyData& Number(std::string_view name, std::int64_t value);
  ReplyData& Unsigned(std::string_view name, std::uint64_t value);

  bool empty() const { return pieces_.empty(); }
  // The inside of the data object: "\"a\":1, \"b\":\"x\"".
  std::u16string members() const;
  // The same, appended to out; out grows once.
  void AppendMembers(std::u16string& out) const;
  // How long members() is: exact unless an ASCII value needs escapes.
  std::size_t MembersLength() const;

 private:
  // Formed text (names, separators, values already escaped), then an ASCII
  // value not yet escaped, which is followed by the next piece.
  struct Piece {
    std::u16string formed;
    std::string ascii;
  };

  void Name(std::string_view name);
  // The piece that formed text goes into.
  std::u16string& Formed();

  Separator separator_ = Separator::kCommaBlank;
  std::vector<Piece> pieces_;
};

// The script that hands a reply to the page's callback; the short form when
// there is no data.
std::u16string FormatReply(std::u16string_view callbackName, int code, const ReplyData* data);

}  // namespace orvane
