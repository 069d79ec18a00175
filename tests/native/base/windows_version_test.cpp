/*
 * Checks four decisions made from major, minor and build numbers. These are whether the system is
 * Vista or later (6.0 up), whether it is after Windows 8 (6.3 up), whether RtlGetVersion is
 * needed, and the dotted text form. Among these cases only 6.2 and 6.3 are expected to need
 * RtlGetVersion; 10.0 does not.
 */
#include "base/windows_version.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct VersionCase {
  WindowsVersionNumbers version;
  bool vistaOrLater;
  bool afterWindows8;
  bool needsRtl;
  const wchar_t* text;
};

class WindowsVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(WindowsVersionTest, Decisions) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(IsVistaOrLater(c.version), c.vistaOrLater);
  EXPECT_EQ(IsAfterWindows8(c.version), c.afterWindows8);
  EXPECT_EQ(NeedsRtlGetVersion(c.version), c.needsRtl);
  EXPECT_EQ(FormatWindowsVersion(c.version), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsVersionTest,
    testing::Values(VersionCase{{5, 1, 2600}, false, false, false, L"5.1.2600"},   // XP
                    VersionCase{{5, 2, 3790}, false, false, false, L"5.2.3790"},   // 2003
                    VersionCase{{6, 0, 6002}, true, false, false, L"6.0.6002"},    // Vista
                    VersionCase{{6, 1, 7601}, true, false, false, L"6.1.7601"},    // 7
                    VersionCase{{6, 2, 9200}, true, false, true, L"6.2.9200"},     // 8, or a liar
                    VersionCase{{6, 3, 9600}, true, true, true, L"6.3.9600"},      // 8.1
                    VersionCase{{10, 0, 19045}, true, true, false, L"10.0.19045"}));

}  // namespace
}  // namespace orvane
