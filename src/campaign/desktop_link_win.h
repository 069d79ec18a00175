// The desktop-link campaign: restyles the desktop shortcut "VelOrvane" for a
// campaign's time window and puts the plain shortcut back afterwards.
#pragma once

#include <string>

#include "campaign/dskt_link_config.h"

namespace orvane {

class CDsktLinkHelper {
 public:
  static CDsktLinkHelper& Instance();
  virtual ~CDsktLinkHelper() = default;
  CDsktLinkHelper(const CDsktLinkHelper&) = delete;
  CDsktLinkHelper& operator=(const CDsktLinkHelper&) = delete;

  // Every start: an expired campaign shortcut becomes the default one again.
  void CheckLinkExpiry();
  // The "/UpdateLink=" start: true when the shortcut was restyled.
  bool RunCampaign();
  // Downloads the campaign's icon and writes the shortcut.
  bool ApplyDsktLink(const DsktLinkConfig& config);
  // Removes every earlier campaign icon ("DsktLink*.ico").
  void DeleteDsktLinkIcons();
  bool WriteShortcut(const std::wstring& description, const std::wstring& target, const std::wstring& arguments,
                     const std::wstring& shortcutPath, const std::wstring& iconPath);

 private:
  CDsktLinkHelper() = default;
};

// Start-up's two calls.
void CheckLinkExpiry();
bool RunCampaign();

}  // namespace orvane
