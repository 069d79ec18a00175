/*
 * Maps upper-cased NT device names to drive names and rewrites the leading device of a path as its
 * drive.
 */
#include "base/device_drive_map.h"

#include <cwctype>

namespace orvane {

std::wstring ToUpperText(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
  return text;
}

void DeviceDriveMap::Add(const std::wstring& deviceName, const std::wstring& driveName) {
  if (deviceName.empty()) return;
  devices_[ToUpperText(deviceName)] = ToUpperText(driveName);
}

// The path is compared as given, so callers pass it upper case. Entries are tried in key order and
// the first whole-element match wins.
bool DeviceDriveMap::ReplaceDevice(std::wstring& path) const {
  if (path.empty()) return false;
  for (const auto& [device, drive] : devices_) {
    // A device name longer than the path cannot lead it.
    if (path.size() < device.size() || path.compare(0, device.size(), device) != 0) continue;
    // For example, device \DEVICE\HARDDISKVOLUME1 against \DEVICE\HARDDISKVOLUME10\X: the prefix
    // matches, but the next character is '0', not '\', so that entry is skipped.
    if (path.size() == device.size() || path[device.size()] == L'\\') {
      path.replace(0, device.size(), drive);
      return true;
    }
  }
  return false;
}

}  // namespace orvane
