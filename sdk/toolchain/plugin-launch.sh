#!/usr/bin/env bash
# The author's targets <plugin>_run and <plugin>_debug on Linux: the tester
# with the plugin under Wine, in the plugin's folder (which the tester's
# load by bare name searches), on the current display or, without one, on a
# virtual display with a VNC server (see wine_visible_display).
#   plugin-launch.sh run TESTER.exe PLUGIN.dll
#   plugin-launch.sh debug TESTER.exe PLUGIN.dll
# debug starts the tester under gdbserver.exe (Debian: gdb-mingw-w64-target)
# and i686-w64-mingw32-gdb (gdb-mingw-w64) on it, breakpoints on DLLs that
# load later allowed. With ZEPHYRA_GDB_BATCH=FILE gdb runs FILE's commands
# in batch mode instead of interactively (for scripts and CI).
set -euo pipefail
mode=${1:?usage: plugin-launch.sh run|debug TESTER.exe PLUGIN.dll}
tester=${2:?usage: plugin-launch.sh run|debug TESTER.exe PLUGIN.dll}
plugin=${3:?usage: plugin-launch.sh run|debug TESTER.exe PLUGIN.dll}
source "$(dirname "$0")/../scripts/wine-prefix.sh"
wine_visible_display
wine_prefix_env
wine_server_detached
wine_prefix_prepare

echo "Starting $(basename "$tester") with $plugin."
case $mode in
run)
  wine "$tester" "$plugin"
  ;;
debug)
  gdbserver=${ZEPHYRA_GDBSERVER:-/usr/share/win32/gdbserver.exe}
  gdb=${ZEPHYRA_GDB:-i686-w64-mingw32-gdb}
  [ -f "$gdbserver" ] || { echo "no $gdbserver: install gdb-mingw-w64-target" >&2; exit 1; }
  command -v "$gdb" >/dev/null || { echo "no $gdb: install gdb-mingw-w64" >&2; exit 1; }
  port=${ZEPHYRA_GDB_PORT:-$((20000 + $$ % 20000))}
  log=$(mktemp "${TMPDIR:-/tmp}/zephyra-gdbserver.XXXXXX")
  wine "$gdbserver" "localhost:$port" "$tester" "$plugin" >"$log" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; rm -f "$log"; wine_visible_display_end' EXIT
  for _ in $(seq 1 200); do grep -q "Listening on port" "$log" && break; sleep 0.05; done
  grep -q "Listening on port" "$log" || { cat "$log" >&2; echo "gdbserver did not start" >&2; exit 1; }
  connect=("$tester" -ex "set breakpoint pending on" -ex "target remote localhost:$port")
  if [ -n "${ZEPHYRA_GDB_BATCH:-}" ]; then
    "$gdb" -batch "${connect[@]}" -x "$ZEPHYRA_GDB_BATCH"
  else
    echo "The tester waits under gdb. A breakpoint on an entry point takes its stdcall name, e.g."
    echo "  break DLLSendMessage@36    then: continue"
    "$gdb" "${connect[@]}"
  fi
  ;;
*)
  echo "plugin-launch.sh: mode \"$mode\" is neither run nor debug" >&2
  exit 2
  ;;
esac
