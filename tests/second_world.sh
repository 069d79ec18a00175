#!/usr/bin/env bash
# The second world: the world installed into a Wine prefix of its own, on a
# virtual display of its own that every program of that prefix joins. The
# tests that end every Wine process of their prefix, or count every window
# in it, run there, beside the first world's tests instead of after them.
#   second_world.sh start <windows build folder>   (WINEPREFIX names the prefix)
#   second_world.sh stop
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
source "$repo/script/lib.sh"
: "${WINEPREFIX:?must name the prefix of the second world}"
wine_env
display_file="$(shared_display_file)"

stop_display() {
  local n pid
  [[ -f "$display_file" ]] || return 0
  read -r n pid <"$display_file" || true
  rm -f "$display_file"
  [[ "${pid:-}" =~ ^[0-9]+$ ]] && kill "$pid" 2>/dev/null || true
}

case "${1:-}" in
  start)
    stop_display
    n=190
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    # Detached, so that CTest does not wait for it.
    setsid Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
    [[ -e /tmp/.X11-unix/X$n ]] || { echo "the second world's display :$n did not start" >&2; exit 1; }
    echo "$n $pid" >"$display_file"
    "$repo/script/install-world" "${2:?the windows build folder}"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    stop_display
    ;;
  *)
    echo "usage: $0 start <windows build folder> | stop" >&2
    exit 2
    ;;
esac
