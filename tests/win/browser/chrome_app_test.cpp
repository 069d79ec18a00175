/*
 * Drives the application object through its virtual slots with CallSlot, as the runtime would, and
 * not through its C++ names. It checks which switch codes answer true, which folders it hands
 * over, and that a host given to it is kept. It also checks that slot 0 leaves the object alive.
 */
#include "browser/chrome_app_win.h"

#include <gtest/gtest.h>

#include <string>

#include "browser/browser_install_win.h"
#include "support/slot_call_win.h"

namespace orvane {
namespace {

using test::CallSlot;

TEST(ChromeAppTest, AnswersTheSwitchesItTurnsOn) {
  void* app = static_cast<runtime::ExternalShellApp*>(&TheChromeApp());
  // Only codes 7 and 12 answer true. Their neighbours, zero, negative and large codes all answer
  // false.
  for (int code : {7, 12}) EXPECT_TRUE(CallSlot<bool>(app, 1, code)) << code;
  for (int code : {-1, 0, 1, 6, 8, 11, 13, 100}) EXPECT_FALSE(CallSlot<bool>(app, 1, code)) << code;
}

TEST(ChromeAppTest, HandsOverItsFolders) {
  void* app = static_cast<runtime::ExternalShellApp*>(&TheChromeApp());
  wchar_t temp[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring expected = std::wstring(temp) + L"Orvane\\chromeshell";
  EXPECT_STREQ(CallSlot<const wchar_t*>(app, 2), expected.c_str());
  // The browser's components folder, or nothing when it is not installed.
  EXPECT_EQ(std::wstring(CallSlot<const wchar_t*>(app, 3)), AppFolderFile(L"components\\"));
  // Slot 4 hands over an empty narrow text, not null.
  EXPECT_STREQ(CallSlot<const char*>(app, 4), "");
}

TEST(ChromeAppTest, KeepsTheHostAndIsNeverDeletedByTheRuntime) {
  ChromeApp app;
  void* object = static_cast<runtime::ExternalShellApp*>(&app);
  EXPECT_EQ(app.host(), nullptr);
  // A made-up pointer: only its identity is compared, and it is never used.
  auto* host = reinterpret_cast<runtime::ShellHost*>(0x1000);
  CallSlot<void>(object, 5, host);
  EXPECT_EQ(app.host(), host);
  // Slot 0 called with 1 returns the object itself and keeps the host. The object is still valid
  // afterwards, so this call does not delete it.
  EXPECT_EQ(CallSlot<void*>(object, 0, 1u), object);
  EXPECT_EQ(app.host(), host);
}

}  // namespace
}  // namespace orvane
