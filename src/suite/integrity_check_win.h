// The suite's file-integrity check: whether one of the suite's files may be
// loaded or started as the suite's own.
#pragma once

#include <string>

namespace orvane {

// True when the file exists, lies inside the suite folder and is signed by
// the maker. A file inside the suite folder that is refused means the suite
// is damaged: the user is told once per process that it must be reinstalled.
// Files elsewhere are refused silently.
bool PassesSuiteIntegrityCheck(const std::wstring& fullPath);

// What the check decides about a file, told nobody: the notice is the
// check's own. Only kNotMakers means a damaged suite.
enum class SuiteFileVerdict { kTrusted, kMissing, kNoSuite, kOutsideSuite, kNotMakers };
SuiteFileVerdict JudgeSuiteFile(const std::wstring& fullPath);

// The notice's texts, for whoever needs to recognise it.
extern const wchar_t kDamagedSuiteTitle[];
extern const wchar_t kDamagedSuiteText[];

}  // namespace orvane
