/*
 * Turns the ordered findings into the verdict and gives each cause class a name for the JSON form.
 * DecideMall scans the findings once: the first finding with a cause decides. Without one, the
 * first warning is reported along with a count of the rest.
 */
#include "mall_verdict.h"

namespace orvane {

MallVerdict DecideMall(const std::vector<Finding>& findings) {
  MallVerdict verdict;
  for (const Finding& finding : findings) {
    if (finding.cause == MallCause::kNone) continue;
    verdict.opens = false;
    // The enum values are the exit statuses, so kRuntimeTooOld ends the tool with 23 and kNone
    // with 0.
    verdict.exitStatus = static_cast<int>(finding.cause);
    verdict.first = &finding;
    verdict.firstLine = "The mall would not open: " + finding.text;
    return verdict;
  }
  if (findings.empty()) {
    verdict.firstLine = "The mall would open.";
    return verdict;
  }
  verdict.first = &findings.front();
  verdict.firstLine = "The mall would open, but: " + findings.front().text;
  // Three warnings and no cause give "The mall would open, but: <first> (and 2 more below)".
  if (findings.size() > 1) {
    verdict.firstLine += " (and " + std::to_string(findings.size() - 1) + " more below)";
  }
  return verdict;
}

const char* CauseName(MallCause cause) {
  switch (cause) {
    case MallCause::kNone: return "none";
    case MallCause::kWindowsTooOld: return "windows-too-old";
    case MallCause::kRuntimeNotFound: return "runtime-not-found";
    case MallCause::kRuntimeIncomplete: return "runtime-incomplete";
    case MallCause::kRuntimeNotMakers: return "runtime-not-makers";
    case MallCause::kRuntimeTooOld: return "runtime-too-old";
    case MallCause::kWebHostUnreachable: return "web-host-unreachable";
  }
  return "unknown";
}

}  // namespace orvane
