// The account's cookies carry the suite's login token and the page's address
// into fixed runtime records: whatever the texts, each field ends in a zero
// within its size, a value is never lost (it fits the short record or also
// travels whole in a long one), and the expiry text keeps its form and order.
//
// The input is UTF-16 text split at NUL: the page address, then Q, T and S.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "bridge/account_cookies.h"
#include "wide_fields.h"

namespace {

// The runtime's short record: the value's field, and 2048 bytes for the address.
constexpr std::size_t kValueField = orvane::kShortCookieValueBytes + 1;
constexpr std::size_t kUrlField = 2048;

void CheckField(const std::string& text, std::size_t size) {
  std::vector<char> field(size, 'x');
  orvane::WriteCookieField(field.data(), field.size(), text);
  const std::size_t kept = std::min(text.size(), size - 1);
  if (std::memcmp(field.data(), text.data(), kept) != 0) __builtin_trap();
  for (std::size_t i = kept; i < size; ++i) {
    if (field[i] != '\0') __builtin_trap();
  }
}

// Fields of "YYYY-MM-DDTHH:MM:SS.000Z" in their ranges.
void CheckExpiryForm(const std::string& text) {
  if (text.size() != 24) __builtin_trap();
  const char* form = "dddd-dd-ddTdd:dd:dd.000Z";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (form[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != form[i]) __builtin_trap();
  }
  const auto number = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  if (number(5) < 1 || number(5) > 12 || number(8) < 1 || number(8) > 31 || number(11) > 23 ||
      number(14) > 59 || number(17) > 59) {
    __builtin_trap();
  }
}

void CheckExpiry(std::uint64_t seed) {
  // From 1970 to the last second whose expiry still has four year digits.
  constexpr std::int64_t kLast = 253402300799LL - 365LL * 86400LL;
  const std::int64_t now = static_cast<std::int64_t>(seed % static_cast<std::uint64_t>(kLast + 1));
  const std::string text = orvane::CookieExpiryText(now);
  CheckExpiryForm(text);
  // A later time never expires earlier: with four-digit years the texts
  // order as the times do.
  const std::int64_t step = static_cast<std::int64_t>(seed >> 40) + 1;
  if (now <= kLast - step) {
    const std::string later = orvane::CookieExpiryText(now + step);
    CheckExpiryForm(later);
    if (!(text < later)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = orvane::fuzz::WideFields<std::u16string>(data, size);
  const std::u16string& url = orvane::fuzz::FieldAt(fields, 0);
  const std::u16string& q = orvane::fuzz::FieldAt(fields, 1);
  const std::u16string& t = orvane::fuzz::FieldAt(fields, 2);
  const std::u16string& s = orvane::fuzz::FieldAt(fields, 3);

  const auto plan = orvane::AccountCookiePlan(url, u".orvane.localhost", q, t, s);
  if (plan.size() != 6) __builtin_trap();
  const char16_t* names[] = {u"Q", u"T", u"S"};
  const std::u16string* values[] = {&q, &t, &s};
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].name != names[i % 3] || plan[i].value != *values[i % 3]) __builtin_trap();
    if (plan[i].url != (i < 3 ? url : u".orvane.localhost")) __builtin_trap();

    const std::string value = orvane::Utf16ToUtf8(plan[i].value);
    CheckField(value, kValueField);
    CheckField(orvane::Utf16ToUtf8(plan[i].url), kUrlField);
    if (!orvane::NeedsLongCookieRecord(plan[i].value) && value.size() > kValueField - 1) __builtin_trap();
  }

  std::uint64_t seed = 0;
  std::memcpy(&seed, data, std::min(size, sizeof(seed)));
  CheckExpiry(seed);
  return 0;
}
