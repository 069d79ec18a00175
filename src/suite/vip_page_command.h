// The suite's VIP pages are shown by one of its tools: the account panel
// when the suite's account components are new enough, else the module
// updater, which hands the same address on to the panel it installs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class VipPage { kPay, kDetail };
enum class VipTool { kIdPanel, kModuleUpdate };

struct VipToolCommand {
  std::u16string toolRelativePath;  // "\Utils\IdPanel.exe" or "\Utils\moduleUpdate.exe"
  std::u16string parameters;
};

// The longest caller tag taken from the page.
inline constexpr std::size_t kMaxVipCallerTag = 256;

// The caller tag ("from") travels inside the tool's parameters, in the
// module updater's form inside quotes: a tag that is empty, too long, or
// holds a blank, a control character, a double quote or a backslash (which
// could end those quotes) is refused.
bool IsUsableCallerTag(std::u16string_view from);

// The pay page's source: the speed edition's when the edition has bit 0x01
// and the user runs the speed edition.
std::u16string_view PayPageSource(unsigned edition, bool speedEdition);

// The tool and its parameters; nothing for an unusable caller tag.
std::optional<VipToolCommand> ComposeVipToolCommand(VipTool tool, VipPage page, std::string_view webHost,
                                                    std::u16string_view source, std::u16string_view from);

}  // namespace orvane
