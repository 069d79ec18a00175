#!/usr/bin/env bash
# The whole Wine session killed (wineserver -k) while a host's engine runs:
# no process of that engine and no profile of it is left (its temporary
# folders were inside the profile).
#   session_end_test.sh <wine-exec> <runtime tests program> <start page URL>
set -euo pipefail
wine_exec=$1 program=$2 url=$3
: "${WINEPREFIX:?the tests name the prefix}"
fail() { echo "session_end_test: $*" >&2; exit 1; }

root="$WINEPREFIX/drive_c/orvane-session-end"
rm -rf "$root"
profiles=("$WINEPREFIX/dosdevices/c:/orvane-session-end/chromeshell/engine-"
          "$root/chromeshell/engine-")

# Host processes whose command line or environment names one of the profiles.
engine_processes() {
  local entry
  for entry in /proc/[0-9]*; do
    if grep -qsF -e "${profiles[0]}" -e "${profiles[1]}" "$entry/cmdline" "$entry/environ" 2>/dev/null; then
      echo "${entry#/proc/} $(tr '\0' ' ' <"$entry/cmdline" 2>/dev/null | cut -c1-100)"
    fi
  done
}
mkdir -p "$root"
"$wine_exec" "$program" --hold 'C:\orvane-session-end\chromeshell' "$url" >/dev/null 2>&1 &
holder=$!
trap 'kill "$holder" 2>/dev/null || true' EXIT

for _ in $(seq 600); do
  compgen -G "$root/chromeshell/engine-*/DevToolsActivePort" >/dev/null && break
  sleep 0.1
done
compgen -G "$root/chromeshell/engine-*/DevToolsActivePort" >/dev/null || fail "no engine came up"
sleep 1
running="$(engine_processes)"
[[ "$(grep -c -- '--type=renderer' <<<"$running")" -ge 1 ]] || fail "the engine shows no page: $running"
compgen -G "$root/chromeshell/engine-*/tmp/org.chromium.Chromium.*" >/dev/null ||
  fail "the engine keeps its temporary folder outside its profile"

WINEPREFIX="$WINEPREFIX" wineserver -k
for _ in $(seq 200); do
  [[ -z "$(engine_processes)" ]] && ! compgen -G "$root/chromeshell/engine-*" >/dev/null && break
  sleep 0.1
done
left="$(engine_processes)"
[[ -z "$left" ]] || fail "engine processes outlived the session: $left"
! compgen -G "$root/chromeshell/engine-*" >/dev/null || fail "a profile outlived the session: $(ls "$root/chromeshell")"
wait "$holder" 2>/dev/null || true
rm -rf "$root"
echo "session_end_test: the engine and its profile ended with the session"
