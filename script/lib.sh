# Shared by the project's scripts: where things live and how steps are told.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Cross-built dependencies live outside the checkout, so a fresh clone on a
# warm machine reuses them.
cache_root="${ORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane}"
deps_root="$cache_root/deps"
# One spelling of each folder, so a build is never reconfigured (and rebuilt
# whole) because its folder was named another way.
build_root="$(realpath -m "${ORVANE_BUILD:-$repo_root/build}")"

step() { printf '==> %s\n' "$*"; }

# The build's Wine prefix: 32-bit, Windows 10, made on first use. Its user's
# home is kept inside the build, so the prefix's desktop is never linked to
# the real user's.
wine_env() {
  # Scripts started from here (a test running script/run) must find the
  # same dependency cache, although HOME moves into the prefix below.
  export ORVANE_CACHE="$cache_root"
  export WINEPREFIX="${WINEPREFIX:-$build_root/windows/wineprefix}"
  export WINEARCH=win32
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export HOME="$WINEPREFIX.home"
  mkdir -p "$HOME"
}

ensure_wine_prefix() {
  wine_env
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Several tests may start at once: one of them makes the prefix.
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.orvane-ready" ]]; then
      step "creating the 32-bit Wine prefix $WINEPREFIX" >&2
      rm -rf "$WINEPREFIX"
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
      # No window manager runs on the virtual display: unmanaged windows spare
      # every show and hide the two-second wait for one.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.orvane-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Runs "$@" with an X display, starting a virtual one when there is none.
with_display() {
  if [[ -n "${DISPLAY:-}" ]]; then
    "$@"
    return
  fi
  local n=90 xvfb rc
  while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  rc=0
  DISPLAY=":$n" "$@" || rc=$?
  # Wine's desktop process outlives the program by a moment: end the
  # prefix's processes with their display rather than have them report the
  # display's end as a broken connection.
  if [[ -n "${WINEPREFIX:-}" && -d "$WINEPREFIX" ]]; then
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return "$rc"
}

# Configures and builds one preset, quietly, or only the targets given; the
# log is shown when it fails. Its tree is "$build_root/<preset>"
# (ORVANE_BUILD moves them all).
#   build_preset <preset> [<target>...]
build_preset() {
  local preset="$1" log="$build_root/$1.log" only=()
  shift
  (($# == 0)) || only=(--target "$@")
  local target="$*"
  mkdir -p "$build_root"
  # The scripts decide where the cross-built dependencies are; CMake is told.
  if ! { cmake --preset "$preset" -B "$build_root/$preset" -DORVANE_DEPS_DIR="$deps_root" &&
         cmake --build "$build_root/$preset" "${only[@]}"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "build of preset $preset${target:+ (target $target)} failed; whole log: $log" >&2
    return 1
  fi
}

# A value of a build tree's CMake cache, e.g. cmake_cache_value windows ORVANE_WEB_HOST.
cmake_cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$build_root/$1/CMakeCache.txt"
}

# The port of "host:port"; 443 when the host names none.
host_port() {
  local port="${1##*:}"
  [[ "$port" != "$1" && "$port" =~ ^[0-9]+$ ]] || port=443
  echo "$port"
}

# The world's servers on loopback (world/site/world-server start|stop ...).
world_server() {
  "$repo_root/world/site/world-server" "$@"
}

# Builds the windows tree (what the caller names is said in the step line),
# makes the prefix and installs the world into it.
#   prepare_world <what is built>
prepare_world() {
  step "building $1 (i686 mingw)"
  build_preset windows
  ensure_wine_prefix
  step "installing the world into the prefix"
  "$repo_root/script/install-world" "$build_root/windows"
}

# Stops the world's servers kept by the state folders given, then every Wine
# process of the build's prefix.
#   stop_world [<state dir>...]
stop_world() {
  local state
  for state in "$@"; do world_server stop "$state" || true; done
  wine_env
  wineserver -k 2>/dev/null || true
}
