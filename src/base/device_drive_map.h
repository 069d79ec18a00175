// NT device names ("\DEVICE\HARDDISKVOLUME3") and the drives they back ("C:").
#pragma once

#include <map>
#include <string>

namespace orvane {

class DeviceDriveMap {
 public:
  // Both texts are kept upper case.
  void Add(const std::wstring& deviceName, const std::wstring& driveName);

  // Replaces the device at the front of path by its drive. A device matches
  // only as the whole leading path element, so the device of volume 1 never
  // claims a path on volume 10. False, with path untouched, when none matches.
  bool ReplaceDevice(std::wstring& path) const;

  bool empty() const { return devices_.empty(); }

 private:
  std::map<std::wstring, std::wstring> devices_;
};

// Upper case as the system's case mapping for paths would give it.
std::wstring ToUpperText(std::wstring text);

}  // namespace orvane
