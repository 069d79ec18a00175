// What orvane-sigcheck prints for one file: the code-signing subject check's
// view of it, one "key: value" line each.
#pragma once

#include <filesystem>
#include <string>

namespace orvane {

struct SigcheckReport {
  std::string text;    // "result: ...\nsubject: ...\nthumbprint: ...\nissuer: ...\nmaker: ...\n"
  bool maker = false;  // the program would accept the file as the maker's
};

SigcheckReport MakeSigcheckReport(const std::filesystem::path& file);

// A value on one line: control characters as \xNN, so that a crafted name
// cannot forge or break the lines that follow.
std::string OneLine(const std::string& value);

}  // namespace orvane
