/*
 * Turns command-line elements into launch options: ClassifyArgument trims each element and tests
 * the switches in a fixed order, Parse hands every result to Apply, and Apply stores it in the
 * fields the accessors return. TheLaunchOptions holds the one shared record.
 */
#include "base/launch_options.h"

#include "base/wide_text.h"

namespace orvane {
namespace {

constexpr std::wstring_view kTypeSwitch = L"--type";
constexpr std::wstring_view kExtParamSwitch = L"/ExtParam=";
constexpr std::wstring_view kUpdateLinkSwitch = L"/UpdateLink=";
constexpr std::wstring_view kMinSwitch = L"/Min";

std::wstring ValueAfter(std::wstring_view argument, std::wstring_view prefix) {
  return std::wstring(TrimWhiteSpace(argument.substr(prefix.size())));
}

}  // namespace

ClassifiedArgument ClassifyArgument(std::wstring_view argument) {
  const std::wstring_view trimmed = TrimWhiteSpace(argument);
  // The type switch is searched anywhere in the trimmed element, not only at its start, and is
  // tested first, so "--type=renderer" counts as a child process whatever else the element holds.
  if (ContainsNoCase(trimmed, kTypeSwitch)) return {ArgumentKind::kChildProcess, {}};
  if (StartsWithNoCase(trimmed, kExtParamSwitch))
    return {ArgumentKind::kExtParam, ValueAfter(trimmed, kExtParamSwitch)};
  if (StartsWithNoCase(trimmed, kUpdateLinkSwitch))
    return {ArgumentKind::kUpdateLink, ValueAfter(trimmed, kUpdateLinkSwitch)};
  // "/Min" must be the whole trimmed element, without regard to case: "/Minimized" falls through
  // to kIgnored.
  if (EqualsNoCase(trimmed, kMinSwitch)) return {ArgumentKind::kStartMinimized, {}};
  return {};
}

void LaunchOptions::Parse(const std::vector<std::wstring>& arguments) {
  for (const std::wstring& argument : arguments) Apply(ClassifyArgument(argument));
}

void LaunchOptions::Apply(const ClassifiedArgument& argument) {
  switch (argument.kind) {
    case ArgumentKind::kChildProcess:
      childProcess_ = true;
      break;
    case ArgumentKind::kExtParam:
      extParam_ = argument.value;
      break;
    case ArgumentKind::kUpdateLink:
      // Once any /UpdateLink= element is seen the flag stays true, even when its value is empty.
      updateLink_ = true;
      updateLinkValue_ = argument.value;
      break;
    case ArgumentKind::kStartMinimized:
      startMinimized_ = true;
      break;
    case ArgumentKind::kIgnored:
      break;
  }
}

LaunchOptions& TheLaunchOptions() {
  // A function-local static, made on the first call; the language makes that first construction
  // thread-safe.
  static LaunchOptions options;
  return options;
}

}  // namespace orvane
