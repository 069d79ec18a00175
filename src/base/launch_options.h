// The parsed command line: which role this process plays and the values the
// page and the campaign read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class ArgumentKind { kChildProcess, kExtParam, kUpdateLink, kStartMinimized, kIgnored };

struct ClassifiedArgument {
  ArgumentKind kind = ArgumentKind::kIgnored;
  std::wstring value;  // the switch's value, for kExtParam and kUpdateLink
};

// Classifies one command-line element. The first matching test decides.
ClassifiedArgument ClassifyArgument(std::wstring_view argument);

class LaunchOptions {
 public:
  // Applies every element in order; a later value replaces an earlier one.
  void Parse(const std::vector<std::wstring>& arguments);

  bool childProcess() const { return childProcess_; }
  std::wstring extParam() const { return extParam_; }
  bool updateLink() const { return updateLink_; }
  std::wstring updateLinkValue() const { return updateLinkValue_; }
  bool startMinimized() const { return startMinimized_; }

 private:
  void Apply(const ClassifiedArgument& argument);

  bool childProcess_ = false;
  std::wstring extParam_;
  bool updateLink_ = false;
  std::wstring updateLinkValue_;
  bool startMinimized_ = false;
};

// The process-wide record, filled once by the process entry.
LaunchOptions& TheLaunchOptions();

}  // namespace orvane
