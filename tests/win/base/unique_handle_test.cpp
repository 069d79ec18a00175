// The owners' common surface against real handles of three kinds (a kernel
// event, a registry key, a file search), each probed through the system.
#include "base/unique_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "base/find_handle_win.h"
#include "base/kernel_handle_win.h"
#include "base/registry_key_win.h"

namespace orvane {
namespace {

struct EventKind {
  using Owner = KernelHandle;
  HANDLE Make() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  // A closed handle has left the process's handle table.
  bool IsOpen(HANDLE event) {
    DWORD flags = 0;
    return GetHandleInformation(event, &flags) != 0;
  }
};

struct RegistryKind {
  static constexpr wchar_t kKey[] = L"Software\\OrvaneUniqueHandleTest";
  using Owner = RegistryKey;
  ~RegistryKind() { RegDeleteKeyW(HKEY_CURRENT_USER, kKey); }
  HKEY Make() {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr);
    return key;
  }
  bool IsOpen(HKEY key) {
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }
};

// Each search runs in an empty folder of its own. An open search keeps its
// folder open without leave to delete it, so the folder can be removed only
// once the search is closed (and then it is gone).
struct SearchKind {
  using Owner = FindHandle;
  ~SearchKind() {
    for (const auto& [search, folder] : folders) RemoveDirectoryW(folder.c_str());
  }
  HANDLE Make() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"orvane-search-" + std::to_wstring(GetCurrentProcessId()) +
                                L"-" + std::to_wstring(folders.size());
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    folders[search] = folder;
    return search;
  }
  bool IsOpen(HANDLE search) { return !RemoveDirectoryW(folders.at(search).c_str()); }
  std::map<HANDLE, std::wstring> folders;
};

template <typename Kind>
class UniqueHandleTest : public testing::Test {
 protected:
  using Owner = typename Kind::Owner;
  Kind kind;
};

using Kinds = testing::Types<EventKind, RegistryKind, SearchKind>;
TYPED_TEST_SUITE(UniqueHandleTest, Kinds);

TYPED_TEST(UniqueHandleTest, MoveLeavesTheSourceEmpty) {
  typename TestFixture::Owner first(this->kind.Make());
  const auto handle = first.get();
  ASSERT_TRUE(first);

  typename TestFixture::Owner second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), handle);
  EXPECT_TRUE(this->kind.IsOpen(handle));

  // Assigning closes what the target held and takes the source's.
  typename TestFixture::Owner third(this->kind.Make());
  const auto replaced = third.get();
  third = std::move(second);
  EXPECT_FALSE(second);
  EXPECT_EQ(third.get(), handle);
  EXPECT_FALSE(this->kind.IsOpen(replaced));
  EXPECT_TRUE(this->kind.IsOpen(handle));
}

TYPED_TEST(UniqueHandleTest, ResetClosesTheOldHandle) {
  typename TestFixture::Owner owner(this->kind.Make());
  const auto first = owner.get();
  const auto second = this->kind.Make();
  owner.reset(second);
  EXPECT_FALSE(this->kind.IsOpen(first));
  EXPECT_EQ(owner.get(), second);
  EXPECT_TRUE(this->kind.IsOpen(second));

  owner.reset();
  EXPECT_FALSE(owner);
  EXPECT_FALSE(this->kind.IsOpen(second));
}

TYPED_TEST(UniqueHandleTest, ReleaseHandsOverWithoutClosing) {
  typename TestFixture::Owner owner(this->kind.Make());
  const auto handle = owner.release();
  EXPECT_FALSE(owner);
  EXPECT_TRUE(this->kind.IsOpen(handle));
  { typename TestFixture::Owner taker(handle); }
  EXPECT_FALSE(this->kind.IsOpen(handle));
}

TYPED_TEST(UniqueHandleTest, GoingOutOfScopeCloses) {
  typename TestFixture::Owner::Handle handle{};
  {
    typename TestFixture::Owner owner(this->kind.Make());
    handle = owner.get();
    ASSERT_TRUE(this->kind.IsOpen(handle));
  }
  EXPECT_FALSE(this->kind.IsOpen(handle));
}

// Kernel creators and FindFirstFile fail with INVALID_HANDLE_VALUE; an owner
// given it must hold nothing, or it would close the process's own pseudo handle.
TEST(UniqueHandleFailureTest, InvalidHandleValueHoldsNothing) {
  EXPECT_FALSE(KernelHandle(INVALID_HANDLE_VALUE));
  EXPECT_EQ(KernelHandle(INVALID_HANDLE_VALUE).get(), nullptr);
  WIN32_FIND_DATAW found{};
  const FindHandle none(FindFirstFileW(L"C:\\orvane-no-such-folder\\*", &found));
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
}  // namespace orvane
