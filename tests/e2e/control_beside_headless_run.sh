#!/usr/bin/env bash
# The account control run as the README shows it, from a shell without a
# display, beside a headless script/run that keeps its program running: the
# control joins the run's display, its login and logout reach the running
# page as pushes, and the program is still running after the control ends.
# The nickname (a line separator, a backslash, a quote and script, Chinese,
# an accent) must reach the page's login push exactly as typed, also with
# the whole world under another locale (ORVANE_LOCALE, e.g. zh_CN.UTF-8).
#   control_beside_headless_run.sh <repo> <build root> <tests' site folder> [<locale>]
set -uo pipefail
repo="$1" build="$2" site="$3" locale="${4:-}"
prefix="$(realpath -m "${WINEPREFIX:-$build/windows/wineprefix}")"
reports="$build/windows/site-run/reports.log"
run="beside-$$-$(date +%s)"
output="$(mktemp)"
job=""
# Byte by byte, whatever the locale this script runs in.
nickname="$(printf 'x\342\200\250\\"});alert(1);//\344\270\255\346\226\207\303\251b')"
# The world's commands as a person types them: no display, and the locale
# switch when one is given.
world_env=(env -u DISPLAY ORVANE_BUILD="$build")
[[ -z "$locale" ]] || world_env=(env -u DISPLAY -u LC_ALL ORVANE_BUILD="$build" ORVANE_LOCALE="$locale")

# script/run runs in a process group of its own: a failed check ends it with
# its virtual display and everything else it started.
finish() {
  [[ -z "$job" ]] || kill -- -"$job" 2>/dev/null
  wait 2>/dev/null
  rm -f "$output"
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  echo "--- script/run said:"
  tail -n 15 "$output"
  exit 1
}

# Waits up to 90 s for the page's report of an event.
wait_for_report() {
  for _ in $(seq 450); do
    grep -q "^{\"run\":\"$run\",\"event\":\"$1\"" "$reports" 2>/dev/null && return 0
    kill -0 "$job" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Whether an Orvane.exe of this prefix runs (the host's view of Wine's
# processes), under the locale asked for.
orvane_running() {
  local pid environment
  for pid in $(pgrep -f 'Orvane\.exe'); do
    environment="$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null)"
    grep -qxF "WINEPREFIX=$prefix" <<<"$environment" || continue
    [[ -z "$locale" ]] || grep -qxF "LC_ALL=$locale" <<<"$environment" || continue
    return 0
  done
  return 1
}

# The name the page's login push carried, as JSON.
pushed_name() {
  python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    report = json.loads(line)
    if report.get("run") == sys.argv[2] and report.get("event") == "login-push":
        print(json.dumps(report["data"]["account"]["UserName"]))
' "$reports" "$run"
}

# The account control exactly as the README gives it.
control() {
  (cd "$repo" && "${world_env[@]}" script/wine-exec 'C:\orvane-world\VelAccountCtl.exe' "$@")
}

# The tests' page in its account case: once it has heard a login and a
# logout, it closes the window, which ends the run.
calls="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' \
  '[["@push","login-push"],["@push","logout-push"],["Close",{}]]')"
# A run that starts the display takes its note back at the end; one that
# joins a display someone else shares leaves that note as it found it.
note_before="$(cat "$prefix.display" 2>/dev/null || true)"
"${world_env[@]}" ORVANE_SITE_ROOT="$site" ORVANE_RUN_KEEP=1 \
  setsid "$repo/script/run" "/ExtParam=&case=account&run=$run&calls=$calls" >"$output" 2>&1 &
job=$!

wait_for_report ready || fail "the page never reported it was ready"
# Past its screenshot, where a run without ORVANE_RUN_KEEP ends the program.
for _ in $(seq 300); do grep -q "keeps running" "$output" && break; sleep 0.2; done
grep -q "keeps running" "$output" || fail "script/run did not say it keeps the program running"

control login --user beside-run --nick "$nickname" >/dev/null 2>&1 || fail "the login control failed"
wait_for_report login-push || fail "the login never reached the page"
expected="$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1]))' "$nickname")"
[[ "$(pushed_name)" == "$expected" ]] || fail "the page got the nickname $(pushed_name), not $expected"
sleep 1
orvane_running || fail "the program ended with the control (or runs without LC_ALL=$locale)"
kill -0 "$job" 2>/dev/null || fail "script/run ended with the control"

control logout >/dev/null 2>&1 || fail "the logout control failed (the suite's resident is gone)"
wait_for_report logout-push || fail "the logout never reached the page"

# The page closes its window: the run ends by itself, successfully.
for _ in $(seq 300); do kill -0 "$job" 2>/dev/null || break; sleep 0.2; done
kill -0 "$job" 2>/dev/null && fail "script/run did not end when the window closed"
wait "$job"
rc=$?
job=""
[[ $rc -eq 0 ]] || fail "script/run exited $rc"
grep -q "Orvane.exe ended" "$output" || fail "script/run did not wait for the window to close"
[[ "$(cat "$prefix.display" 2>/dev/null || true)" == "$note_before" ]] ||
  fail "the shared display's note outlived the run"
echo "the control joined the headless run's display${locale:+ under $locale}; the page heard the login" \
  "with the nickname intact and the logout; script/run exited 0"
exit 0
