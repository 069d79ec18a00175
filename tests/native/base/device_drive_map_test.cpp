#include "base/device_drive_map.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

DeviceDriveMap Volumes() {
  DeviceDriveMap map;
  map.Add(L"\\Device\\HarddiskVolume1", L"c:");
  map.Add(L"\\Device\\HarddiskVolume10", L"d:");
  map.Add(L"\\Device\\CdRom0", L"E:");
  // A substituted drive's target: longer than the paths below, and sorted
  // before every "\\Device" name, so it is compared with each of them first.
  map.Add(L"\\??\\C:\\Users\\Someone\\Projects\\Substituted", L"S:");
  return map;
}

struct ReplaceCase {
  const wchar_t* path;
  bool replaced;
  const wchar_t* result;
};

class ReplaceDeviceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceDeviceTest, ReplacesTheLeadingDeviceElement) {
  std::wstring path = GetParam().path;
  EXPECT_EQ(Volumes().ReplaceDevice(path), GetParam().replaced);
  EXPECT_EQ(path, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceDeviceTest,
    testing::Values(
        ReplaceCase{L"\\DEVICE\\HARDDISKVOLUME1\\WINDOWS\\EXPLORER.EXE", true, L"C:\\WINDOWS\\EXPLORER.EXE"},
        // Volume 1 is a prefix of volume 10's name, but not a whole element of it.
        ReplaceCase{L"\\DEVICE\\HARDDISKVOLUME10\\APP\\X.EXE", true, L"D:\\APP\\X.EXE"},
        ReplaceCase{L"\\DEVICE\\CDROM0", true, L"E:"},
        ReplaceCase{L"\\DEVICE\\HARDDISKVOLUME2\\X.EXE", false, L"\\DEVICE\\HARDDISKVOLUME2\\X.EXE"},
        ReplaceCase{L"C:\\DEVICE\\HARDDISKVOLUME1\\X", false, L"C:\\DEVICE\\HARDDISKVOLUME1\\X"},
        ReplaceCase{L"\\??\\C:\\USERS\\SOMEONE\\PROJECTS\\SUBSTITUTED\\A.EXE", true, L"S:\\A.EXE"},
        ReplaceCase{L"\\??\\C:\\X", false, L"\\??\\C:\\X"},
        ReplaceCase{L"", false, L""}));

TEST(DeviceDriveMapTest, KeepsNamesUpperCase) {
  EXPECT_EQ(ToUpperText(L"\\Device\\HarddiskVolume3\\Program Files"),
            L"\\DEVICE\\HARDDISKVOLUME3\\PROGRAM FILES");
  DeviceDriveMap empty;
  std::wstring path = L"\\DEVICE\\X";
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(empty.ReplaceDevice(path));
}

}  // namespace
}  // namespace orvane
