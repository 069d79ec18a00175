/*
 * Turns a page request into a tool path and its parameters: the caller tag is screened first, then
 * the address is built and either passed bare to the account panel or quoted as the module
 * updater's execarg.
 */
#include "suite/vip_page_command.h"

#include "base/utf_convert.h"

namespace orvane {

bool IsUsableCallerTag(std::u16string_view from) {
  if (from.empty() || from.size() > kMaxVipCallerTag) return false;
  for (const char16_t c : from) {
    // Code 0x20 and below covers the space and every control character.
    if (c <= 0x20 || c == 0x7F || c == u'"' || c == u'\\' || c == 0x3000 || c == 0x00A0 ||
        c == 0x2028 || c == 0x2029) {
      return false;
    }
  }
  return true;
}

std::u16string_view PayPageSource(unsigned edition, bool speedEdition) {
  return (edition & 0x01u) && speedEdition ? u"kvik_safe_vip" : u"safe_vip";
}

std::optional<VipToolCommand> ComposeVipToolCommand(VipTool tool, VipPage page, std::string_view webHost,
                                                    std::u16string_view source, std::u16string_view from) {
  if (!IsUsableCallerTag(from)) return std::nullopt;
  std::u16string address = u"/url=https://";
  address += ToPageText(AsciiToWide(webHost));
  if (page == VipPage::kPay) {
    address += u"/vippay.html?showtitle=0&source=";
    address += source;
    address += u" /from=";
  } else {
    address += u"/detail.html /from=";
  }
  address += from;
  if (tool == VipTool::kIdPanel) return VipToolCommand{u"\\Utils\\IdPanel.exe", address};
  return VipToolCommand{u"\\Utils\\moduleUpdate.exe",
                        u"/sectionid=VelAiCenter /updateid=VelAiCenter /execarg=\"" + address + u"\""};
}

}  // namespace orvane
