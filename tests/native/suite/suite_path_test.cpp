/*
 * Checks ReplaceSuitePrefix against a table. A "%VelSafe%" prefix, in either case, is replaced
 * only at the start of the path. Other paths come back unchanged, and with an empty folder a
 * prefixed path gives nullopt.
 */
#include "suite/suite_path.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SuitePathTest, ReplacesOnlyALeadingSuitePrefix) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
    // nullopt: the path names nothing because no suite folder is known.
    std::optional<std::wstring> expected;
  };
  const Case cases[] = {
      {L"%VelSafe%\\Utils", L"C:\\Program Files\\VelSafe", L"C:\\Program Files\\VelSafe\\Utils"},
      {L"%velsafe%\\a.dll", L"D:\\V", L"D:\\V\\a.dll"},
      {L"%VelSafe%", L"D:\\V", L"D:\\V"},
      {L"%VelSafe%..\\x", L"D:\\V", L"D:\\V..\\x"},
      {L"C:\\%VelSafe%\\x", L"D:\\V", L"C:\\%VelSafe%\\x"},
      {L"%VelSafe", L"D:\\V", L"%VelSafe"},
      {L"%TEMP%\\x", L"D:\\V", L"%TEMP%\\x"},
      {L"", L"D:\\V", L""},
      // Without the suite, its paths name nothing; other paths are kept.
      {L"%VelSafe%\\Utils", L"", std::nullopt},
      {L"C:\\x", L"", L"C:\\x"},
  };
  // "%VelSafe%..\\x" becomes "D:\\V..\\x", so no separator is needed or added after the prefix.
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceSuitePrefix(c.path, c.folder), c.expected);
  }
}

}  // namespace
}  // namespace orvane
