#!/usr/bin/env bash
# script/run against a site with nothing to serve: the page never shows, so
# the main job must fail (non-zero) and say what to look at.
#   main_job_without_page.sh <repo> <build root> <empty folder>
set -uo pipefail
repo="$1" build="$2" empty="$3"
mkdir -p "$empty"
output="$(env -u DISPLAY ORVANE_BUILD="$build" ORVANE_RUN_WAIT_SECONDS=10 ORVANE_SITE_ROOT="$empty" \
  "$repo/script/run" 2>&1)"
rc=$?
echo "$output" | tail -n 8
if [[ $rc -eq 0 ]]; then
  echo "FAIL: script/run exited 0 although the page never showed"
  exit 1
fi
if ! grep -q "the program's window did not appear within 10 s" <<<"$output"; then
  echo "FAIL: script/run did not say why it failed"
  exit 1
fi
echo "script/run exited $rc and said why"
