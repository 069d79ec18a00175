// orvane-sigcheck FILE: prints what the program sees of a file's code-signing
// subject. Exit code 0 when the program would take the file as the maker's,
// 1 when not, 2 for a wrong command line.
#include <cstdio>

#include "sigcheck_report.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvane-sigcheck FILE\n", stderr);
    return 2;
  }
  const orvane::SigcheckReport report = orvane::MakeSigcheckReport(argv[1]);
  std::fputs(report.text.c_str(), stdout);
  return report.maker ? 0 : 1;
}
