// The host-side guard that owns the engine's processes and its profile.
//
// Under Wine a host program started by a Windows process gets no process
// handle, so nothing on the Windows side can end it. The engine-owning child
// therefore starts this guard (bash, in a session of its own so that no
// terminal signal meant for Wine reaches it) and keeps a loopback connection
// to it; the connection is the engine's lifeline. Three host processes share
// the work, so that killing any one of them still ends the engine:
//
//   tidy   (session leader) connects, checks the child's token, runs the
//          rest and, once every engine process is gone, removes the profile;
//          only then does its copy of the lifeline close.
//   unshare  makes a user, mount and PID namespace and kills the watch (its
//          child) should it be killed itself.
//   watch  the namespace's first process: it makes the profile, sweeps the
//          profiles of engines that no longer run, starts the engine and
//          waits for the lifeline to end. When it ends, for whatever reason,
//          the kernel kills every process of the namespace: the browser, its
//          zygotes, renderers, utilities and any crash handler, however they
//          detached themselves.
//
// Where the host allows no user namespaces the watch runs without one and
// ends the engine's process group instead (a crash handler that made a
// session of its own escapes that), and chromium's temporary folders stay
// where it puts them.
#pragma once

namespace orvane::velbrow {

// $1 port, $2 token, $3 the engine's profile (host path "/.../engine-<id>"),
// $4 the watch script, then the engine's command line. Exits 3 without
// touching anything when the lifeline is not the child's.
inline constexpr wchar_t kTidyScript[] =
    LR"SH(exec </dev/null >/dev/null 2>&1
exec 3<>"/dev/tcp/127.0.0.1/$1" || exit 3
IFS= read -r -t 10 token <&3 && [ "$token" = "$2" ] || exit 3
profile=$3 watch=$4
shift 4
case $profile in /?*/engine-[0-9]*) ;; *) exit 3 ;; esac
contain="unshare --user --map-root-user --mount --pid --fork --kill-child"
$contain true || contain=
$contain bash -c "$watch" velbrow-watch "$profile" "$@"
rm -rf -- "$profile"
)SH";

// $1 the profile, then the engine's command line; fd 3 is the lifeline.
// Writes "guard <host pid of the watch>" to it once the engine is started.
inline constexpr wchar_t kWatchScript[] =
    LR"SH(profile=$1
shift
rm -rf -- "$profile" && mkdir -p -- "$profile/tmp" && exec 4>"$profile/guard.lock" && flock -n 4 || exit 1
# Profiles of engines that ended without their tidy: no watch holds their
# lock. A folder younger than a minute may belong to a watch on its way.
for dir in "${profile%/*}"/engine-*; do
  [ "$dir" != "$profile" ] && [ -d "$dir" ] && [ -z "$(find "$dir" -maxdepth 0 -mmin -1)" ] || continue
  if [ -e "$dir/guard.lock" ]; then
    flock -n "$dir/guard.lock" rm -rf -- "$dir"
  else
    rm -rf -- "$dir"
  fi
done
# Every engine process carries its profile in its environment, so that
# whoever looks can tell them by it.
export VELBROW_PROFILE=$profile
if [ $$ = 1 ]; then
  # Chromium's temporary folders go inside the profile, seen through a
  # namespace-own tmpfs (the path of its socket there must be short), where
  # its shared memory goes too. The tmpfs must not hide the profile itself.
  for short in /dev/shm /mnt; do
    case $profile/ in "$short"/*) ;; *) break ;; esac
  done
  mount -t tmpfs velbrow "$short" && mkdir "$short/tmp" && mount --bind "$profile/tmp" "$short/tmp" || exit 1
  export TMPDIR=$short/tmp
  "$@" </dev/null >"$profile/engine.log" 2>&1 3>&- 4>&- &
else
  setsid "$@" </dev/null >"$profile/engine.log" 2>&1 3>&- 4>&- &
  engine=$!
  trap 'kill -KILL -- -$engine $watcher; wait' EXIT
fi
read -r self _ </proc/self/stat
echo "guard $self" >&3
trap 'exit 0' TERM INT HUP
cat <&3 >/dev/null 4>&- &
watcher=$!
wait $watcher
)SH";

}  // namespace orvane::velbrow
