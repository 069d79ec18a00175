/*
 * Checks that DecideSuiteEdition turns two file lookups into an edition value. One lookup answers
 * for the suite's files and the other for the antivirus files, and both are built from a table
 * row. Each row lists the files present and the value it expects back.
 */
#include "suite/suite_edition.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvane {
namespace {

// One table row: the names each lookup reports as present, and the edition value expected for
// them.
struct EditionCase {
  std::set<std::wstring> suiteFiles;
  std::set<std::wstring> antivirusFiles;
  unsigned edition;
};

class SuiteEditionTest : public testing::TestWithParam<EditionCase> {};

TEST_P(SuiteEditionTest, DecidesFromTheFilesPresent) {
  const EditionCase& c = GetParam();
  auto suiteHas = [&](const std::wstring& name) { return c.suiteFiles.count(name) > 0; };
  // Both lambdas capture the row by reference and answer only by whether a name is in its set, so
  // any name outside the row reads as absent.
  auto antivirusHas = [&](const std::wstring& name) { return c.antivirusFiles.count(name) > 0; };
  EXPECT_EQ(DecideSuiteEdition(suiteHas, antivirusHas), c.edition);
}

// The last row has both the patch tool and hpsmod.dll yet expects 0x01, as the patch tool does
// alone. Adding VelSkinMgr.exe on the antivirus side turns 6 into 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuiteEditionTest,
    testing::Values(
        EditionCase{{}, {}, 0x00},
        EditionCase{{L"Velpatchfix.exe"}, {}, 0x01},
        EditionCase{{L"Velpatchfix.exe", L"guardmon\\pdvmod.dll", L"guardmon\\FreeSvc.tpi"}, {}, 0x81},
        EditionCase{{L"Velpatchfix.exe", L"guardmon\\FreeSvc.tpi", L"guardmon\\svcmod.dll"}, {}, 0x20},
        EditionCase{{L"Velpatchfix.exe", L"guardmon\\pdvmod.dll", L"guardmon\\FreeSvc.tpi",
                     L"guardmon\\svcmod.dll"},
                    {},
                    0xA0},
        EditionCase{{L"hpsmod.dll"}, {}, 0x10},
        EditionCase{{L"hpsmod.dll", L"guardmon\\VelThorn.tpi"}, {}, 6},
        EditionCase{{L"hpsmod.dll", L"guardmon\\VelThorn.tpi"}, {L"VelSkinMgr.exe"}, 10},
        // The patch tool decides first.
        EditionCase{{L"Velpatchfix.exe", L"hpsmod.dll"}, {}, 0x01}));

}  // namespace
}  // namespace orvane
