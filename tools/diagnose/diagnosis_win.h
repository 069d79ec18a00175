// Gathers, without acting, what the program checks before its page shows,
// through the program's own decisions, into one report.
#pragma once

#include <string>
#include <vector>

#include "mall_verdict.h"
#include "report_tree.h"

namespace orvane {

struct DiagnoseOptions {
  bool probe = false;        // fetch the start page through the suite's network module
  int probeTimeoutSeconds = 10;
};

struct Diagnosis {
  ReportValue report = ReportValue::Object();  // the verdict first, then one member per section
  std::vector<Finding> findings;
  MallVerdict verdict;
};

// programPath: the Orvane.exe to judge (the one beside this tool).
Diagnosis Diagnose(const std::wstring& programPath, const DiagnoseOptions& options);

}  // namespace orvane
