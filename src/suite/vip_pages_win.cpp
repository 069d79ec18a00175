/*
 * Opens a VIP page by starting one of the suite's tools. The suite folder is located, and the tool
 * is chosen by whether the account panel is usable. The command is composed, and the tool is
 * started through the shell only after it passes the suite's integrity check.
 */
#include "suite/vip_pages_win.h"

#include <windows.h>
#include <shellapi.h>

#include "base/utf_convert.h"
#include "deployment.h"
#include "suite/integrity_check_win.h"
#include "suite/suite_edition_win.h"
#include "suite/suite_folder_win.h"
#include "suite/vip_page_command.h"

namespace orvane {
namespace {

bool IsExistingFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int OpenVipPage(VipPage page, const std::wstring& from) {
  // An empty tag returns before any lookup in the suite.
  if (from.empty()) return 0;
  const std::wstring folder = GetSuiteFolder();
  if (folder.empty() || !IsExistingFolder(folder)) return 0;
  const VipTool tool = IsIdPanelUsable() ? VipTool::kIdPanel : VipTool::kModuleUpdate;
  const std::u16string_view source =
      page == VipPage::kPay ? PayPageSource(DetectSuiteEdition(), IsSpeedEdition()) : u"";
  const auto command = ComposeVipToolCommand(tool, page, deployment::kWebHost, source, ToPageText(from));
  if (!command) return 0;
  const std::wstring toolPath = folder + FromPageText(command->toolRelativePath);
  if (!PassesSuiteIntegrityCheck(toolPath)) return 0;
  const std::wstring parameters = FromPageText(command->parameters);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", toolPath.c_str(), parameters.c_str(), nullptr, SW_SHOW));
  // ShellExecuteW reports failure as a value of 32 or less.
  return result > 32 ? 1 : 0;
}

}  // namespace

int OpenPayPage(const std::wstring& from) { return OpenVipPage(VipPage::kPay, from); }
int OpenDetailPage(const std::wstring& from) { return OpenVipPage(VipPage::kDetail, from); }

}  // namespace orvane
