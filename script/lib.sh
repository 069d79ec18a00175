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

# Compiled objects are cached beside the dependencies. Paths inside the
# checkout are hashed relative to it, so a fresh clone of unchanged sources,
# wherever it lies, compiles nothing again.
export CCACHE_DIR="${CCACHE_DIR:-$cache_root/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo_root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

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

# The locale the world's Wine programs run under. Wine takes the Windows
# locale and its ANSI code page from LC_ALL's name, but converts command
# lines, file names and the environment with the C library's locale, which
# must exist here: without it Wine falls back to a code page that loses any
# other text on the way in. ORVANE_LOCALE (e.g. zh_CN.UTF-8, code page 936
# as on the suite's users' machines; script/bootstrap generates it) sets
# LC_ALL where the caller sets none. A locale chosen with LC_ALL must exist.
locale_env() {
  [[ -z "${ORVANE_LOCALE:-}" || -n "${LC_ALL:-}" ]] || export LC_ALL="$ORVANE_LOCALE"
  local wanted="${LC_ALL:-}" name codeset
  [[ -n "$wanted" && "$wanted" != C && "$wanted" != POSIX ]] || return 0
  name="${wanted%%.*}"
  codeset=""
  [[ "$wanted" != *.* ]] || codeset=".$(tr -d '-' <<<"${wanted#*.}" | tr '[:upper:]' '[:lower:]')"
  if ! locale -a 2>/dev/null | grep -qxF "$name$codeset"; then
    echo "the locale $wanted is not installed here (see locale -a), so Wine would lose text in it;" >&2
    echo "script/bootstrap generates zh_CN.UTF-8, or: localedef -i ${name%%@*} -f ${wanted#*.} $wanted" >&2
    return 1
  fi
}

ensure_wine_prefix() {
  wine_env
  locale_env || exit 1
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

# Where a headless main job names the virtual display it shares: beside the
# prefix, one line "<display number> <X server pid>".
shared_display_file() { echo "${WINEPREFIX:-$build_root/windows/wineprefix}.display"; }

# The display number a live shared display of this prefix has, or nothing.
shared_display() {
  local file n pid
  file="$(shared_display_file)"
  [[ -f "$file" ]] || return 0
  read -r n pid <"$file" || return 0
  [[ "$n" =~ ^[0-9]+$ && "$pid" =~ ^[0-9]+$ ]] || return 0
  kill -0 "$pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]] && echo "$n"
  return 0
}

# Runs "$@" with an X display: the one given, else the virtual display a
# running main job shares for this prefix, else a virtual one of its own.
# Only the owner of a display ends it, and the prefix's processes with it:
# a command that joined another's display ends nothing but its own program,
# so a second command (the account control beside a headless script/run)
# leaves the running program alone.
#   with_display [--share] <command>...   --share: others may join it
with_display() {
  local share=0
  if [[ "${1:-}" == --share ]]; then
    share=1
    shift
  fi
  if [[ -n "${DISPLAY:-}" ]]; then
    "$@"
    return
  fi
  local n=90 xvfb rc joined
  joined="$(shared_display)"
  if [[ -n "$joined" ]]; then
    DISPLAY=":$joined" "$@"
    return
  fi
  while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  [[ "$share" == 0 ]] || echo "$n $xvfb" >"$(shared_display_file)"
  rc=0
  DISPLAY=":$n" "$@" || rc=$?
  # Taken back first: nobody joins a display that is about to go.
  if [[ "$share" == 1 && "$(cat "$(shared_display_file)" 2>/dev/null)" == "$n $xvfb" ]]; then
    rm -f "$(shared_display_file)"
  fi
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
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if ! { cmake --preset "$preset" -B "$build_root/$preset" -DORVANE_DEPS_DIR="$deps_root" "${launcher[@]}" &&
         cmake --build "$build_root/$preset" "${only[@]}"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "build of preset $preset${target:+ (target $target)} failed; whole log: $log" >&2
    return 1
  fi
}

# The page kit's CTest tree (build/kit): configured only, its tests are node's.
kit_tree() {
  local log="$build_root/kit.log"
  mkdir -p "$build_root"
  if ! cmake -S "$repo_root/page-kit" -B "$build_root/kit" >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "configuring the page kit's tests failed; whole log: $log" >&2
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
