/*
 * Checks how the VIP pages are opened. ComposeVipToolCommand gives each tool's path relative to
 * the suite and its parameters for a page. PayPageSource picks the pay page's source tag.
 * IsUsableCallerTag refuses tags that could change the command line, and ComposeVipToolCommand
 * refuses them as well.
 */
#include "suite/vip_page_command.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// The host, port included, is joined unchanged into every https URL below.
constexpr char kHost[] = "www.orvane.localhost:9443";

struct CommandCase {
  VipTool tool;
  VipPage page;
  std::u16string tool_path;
  std::u16string parameters;
};

class VipCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(VipCommandTest, ComposesTheToolsCommandLine) {
  const CommandCase& c = GetParam();
  // The "safe_vip" source appears only in the pay page's query, while both pages end with /from=
  // and the caller tag.
  const auto command = ComposeVipToolCommand(c.tool, c.page, kHost, u"safe_vip", u"mall_banner");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->toolRelativePath, c.tool_path);
  EXPECT_EQ(command->parameters, c.parameters);
}

// For kModuleUpdate the same /url= and /from= text that IdPanel gets is wrapped in quotes as one
// /execarg= value, after fixed section and update ids.
INSTANTIATE_TEST_SUITE_P(
    Cases, VipCommandTest,
    testing::Values(
        CommandCase{VipTool::kIdPanel, VipPage::kPay, u"\\Utils\\IdPanel.exe",
                    u"/url=https://www.orvane.localhost:9443/vippay.html?showtitle=0&source=safe_vip "
                    u"/from=mall_banner"},
        CommandCase{VipTool::kIdPanel, VipPage::kDetail, u"\\Utils\\IdPanel.exe",
                    u"/url=https://www.orvane.localhost:9443/detail.html /from=mall_banner"},
        CommandCase{VipTool::kModuleUpdate, VipPage::kPay, u"\\Utils\\moduleUpdate.exe",
                    u"/sectionid=VelAiCenter /updateid=VelAiCenter /execarg=\"/url=https://"
                    u"www.orvane.localhost:9443/vippay.html?showtitle=0&source=safe_vip /from=mall_banner\""},
        CommandCase{VipTool::kModuleUpdate, VipPage::kDetail, u"\\Utils\\moduleUpdate.exe",
                    u"/sectionid=VelAiCenter /updateid=VelAiCenter /execarg=\"/url=https://"
                    u"www.orvane.localhost:9443/detail.html /from=mall_banner\""}));

// "kvik_safe_vip" needs the flag true and bit 0x01 in the edition: 0x81 has that bit and
// qualifies, while 0x80 and 0x10 lack it and fall back to "safe_vip".
TEST(VipCommandTest, PaySourceNeedsBothTheEditionBitAndTheSpeedEdition) {
  EXPECT_EQ(PayPageSource(0x01, true), u"kvik_safe_vip");
  EXPECT_EQ(PayPageSource(0x81, true), u"kvik_safe_vip");
  EXPECT_EQ(PayPageSource(0x01, false), u"safe_vip");
  EXPECT_EQ(PayPageSource(0x80, true), u"safe_vip");
  EXPECT_EQ(PayPageSource(0x10, true), u"safe_vip");
  EXPECT_EQ(PayPageSource(0, false), u"safe_vip");
}

// A caller tag can never end the quotes around the updater's argument nor
// add one of its own; such a tag starts nothing.
TEST(VipCommandTest, RefusesTagsThatWouldChangeTheCommandLinesShape) {
  // Refused tags: empty, spaces (including U+3000), tabs, newlines, a quote, a trailing backslash,
  // a single zero character, and one character past kMaxVipCallerTag.
  for (const std::u16string& bad :
       {std::u16string(u""), std::u16string(u"a b"), std::u16string(u"a\"b"), std::u16string(u"a\\"),
        std::u16string(u"a\tb"), std::u16string(u"a\nb"), std::u16string(u"x\" /evil=\"1"),
        std::u16string(u"a\u3000b"), std::u16string(1, u'\0'), std::u16string(kMaxVipCallerTag + 1, u'a')}) {
    EXPECT_FALSE(IsUsableCallerTag(bad));
    // A refused tag also makes the composed command empty, so nothing can be started with it.
    EXPECT_FALSE(ComposeVipToolCommand(VipTool::kModuleUpdate, VipPage::kPay, kHost, u"safe_vip", bad));
  }
  // URL punctuation and non-ASCII letters pass, and exactly kMaxVipCallerTag characters is still
  // allowed.
  for (const std::u16string& good : {std::u16string(u"mall"), std::u16string(u"积分商城_1"),
                                    std::u16string(u"a&b=c?d/e"), std::u16string(kMaxVipCallerTag, u'a')}) {
    EXPECT_TRUE(IsUsableCallerTag(good));
  }
}

}  // namespace
}  // namespace orvane
