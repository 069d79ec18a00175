/*
 * Checks IsInsideFolder against pairs of path and folder. A path counts only when it lies strictly
 * below the folder by whole elements, compared case-insensitively.
 */
#include "suite/folder_containment.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A candidate path, the folder, and whether the path should count as inside it.
struct InsideCase {
  const wchar_t* path;
  const wchar_t* folder;
  bool inside;
};

class IsInsideFolderTest : public testing::TestWithParam<InsideCase> {};

TEST_P(IsInsideFolderTest, ComparesWholeElements) {
  EXPECT_EQ(IsInsideFolder(GetParam().path, GetParam().folder), GetParam().inside);
}

// The folder may end in a separator. A sibling sharing its prefix, the folder itself with or
// without a trailing separator, a '.' or '..' element, another drive and an empty folder all give
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsInsideFolderTest,
    testing::Values(
        InsideCase{L"C:\\Program Files\\VelSafe\\CrashReport.dll", L"C:\\Program Files\\VelSafe", true},
        InsideCase{L"c:\\program files\\velsafe\\Utils\\x.exe", L"C:\\Program Files\\VelSafe\\", true},
        InsideCase{L"C:\\Program Files\\VelSafeX\\a.dll", L"C:\\Program Files\\VelSafe", false},
        InsideCase{L"C:\\Program Files\\VelSafe", L"C:\\Program Files\\VelSafe", false},
        InsideCase{L"C:\\Program Files\\VelSafe\\", L"C:\\Program Files\\VelSafe", false},
        InsideCase{L"C:\\Program Files\\VelSafe\\..\\evil.dll", L"C:\\Program Files\\VelSafe", false},
        InsideCase{L"C:\\Program Files\\VelSafe\\.\\a.dll", L"C:\\Program Files\\VelSafe", false},
        InsideCase{L"D:\\VelSafe\\a.dll", L"C:\\VelSafe", false},
        InsideCase{L"C:\\a.dll", L"", false},
        InsideCase{L"\\CrashReport.dll", L"", false}));

}  // namespace
}  // namespace orvane
