/*
 * Checks that ParseRegistryRootName maps a root's short or full name, in any letter case, to one
 * of four RegistryRoot values, and maps anything else to nullopt.
 */
#include "bridge/registry_root.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

// root is nullopt for every name that must be rejected.
struct RootCase {
  std::u16string name;
  std::optional<RegistryRoot> root;
};

class RegistryRootNameTest : public testing::TestWithParam<RootCase> {};

TEST_P(RegistryRootNameTest, KnowsTheFourRootsByTheirNames) {
  EXPECT_EQ(ParseRegistryRootName(GetParam().name), GetParam().root);
}

// The short forms accepted are HKLM, HKCU, HKCR and HKUS; HKU and HKCC are rejected, and so is a
// leading blank, since names are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryRootNameTest,
    testing::Values(RootCase{u"HKLM", RegistryRoot::kLocalMachine},
                    RootCase{u"hkey_local_machine", RegistryRoot::kLocalMachine},
                    RootCase{u"hkcu", RegistryRoot::kCurrentUser},
                    RootCase{u"HKEY_CURRENT_USER", RegistryRoot::kCurrentUser},
                    RootCase{u"HkCr", RegistryRoot::kClassesRoot},
                    RootCase{u"HKEY_CLASSES_ROOT", RegistryRoot::kClassesRoot},
                    RootCase{u"HKUS", RegistryRoot::kUsers},
                    RootCase{u"HKEY_USERS", RegistryRoot::kUsers},
                    RootCase{u"HKU", std::nullopt}, RootCase{u"HKCC", std::nullopt},
                    RootCase{u" HKLM", std::nullopt}, RootCase{u"", std::nullopt}));

}  // namespace
}  // namespace orvane
