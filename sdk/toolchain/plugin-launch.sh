#!/usr/bin/env bash
# The author's targets <plugin>_run, <plugin>_debug and <plugin>_debug_check
# on Linux: the tester (or the checker) with the plugin under Wine, in the
# plugin's folder (which the tester's load by bare name searches), on the
# current display or, without one, on a virtual display with a VNC server
# (see wine_visible_display).
#   plugin-launch.sh run TESTER.exe PLUGIN.dll
#   plugin-launch.sh debug TESTER.exe PLUGIN.dll
#   plugin-launch.sh debug-check CHECKER.exe PLUGIN.dll [CHECKS]
# run on a virtual display also saves a screenshot once the tester and the
# plugin's window show, PLUGIN-run.png beside the plugin, and prints its path.
# debug starts the tester under gdbserver.exe (Debian: gdb-mingw-w64-target)
# and i686-w64-mingw32-gdb (gdb-mingw-w64) on it, breakpoints on DLLs that
# load later allowed. debug-check does the same with the checker on the
# plugin, CHECKS (names as --only takes them; default ZEPHYRA_CHECK_ROW, else
# every check) run in the checker's process itself, one group of checks
# after the other, so that no one needs to be at the screen for a
# breakpoint to be reached. With ZEPHYRA_GDB_BATCH=FILE gdb runs FILE's
# commands in batch mode instead of interactively (for scripts and CI).
set -euo pipefail
usage="usage: plugin-launch.sh run|debug TESTER.exe PLUGIN.dll | debug-check CHECKER.exe PLUGIN.dll [CHECKS]"
mode=${1:?$usage}
program=${2:?$usage}
plugin=${3:?$usage}
checks=${4:-${ZEPHYRA_CHECK_ROW:-}}
source "$(dirname "$0")/../scripts/wine-prefix.sh"
wine_ready_to_show

# under_gdb PROGRAM ARG...: PROGRAM under gdbserver.exe, gdb on it.
under_gdb() {
  local gdbserver=${ZEPHYRA_GDBSERVER:-/usr/share/win32/gdbserver.exe} gdb=${ZEPHYRA_GDB:-i686-w64-mingw32-gdb}
  local port=${ZEPHYRA_GDB_PORT:-$((20000 + $$ % 20000))} log server status=0
  [ -f "$gdbserver" ] || { echo "no $gdbserver: install gdb-mingw-w64-target" >&2; return 1; }
  command -v "$gdb" >/dev/null || { echo "no $gdb: install gdb-mingw-w64" >&2; return 1; }
  log=$(mktemp "${TMPDIR:-/tmp}/zephyra-gdbserver.XXXXXX")
  wine "$gdbserver" "localhost:$port" "$@" >"$log" 2>&1 &
  server=$!
  for _ in $(seq 1 200); do grep -q "Listening on port" "$log" && break; sleep 0.05; done
  if ! grep -q "Listening on port" "$log"; then
    cat "$log" >&2
    echo "gdbserver did not start" >&2
    kill "$server" 2>/dev/null || true
    rm -f "$log"
    return 1
  fi
  local connect=("$1" -ex "set breakpoint pending on" -ex "target remote localhost:$port")
  if [ -n "${ZEPHYRA_GDB_BATCH:-}" ]; then
    "$gdb" -batch "${connect[@]}" -x "$ZEPHYRA_GDB_BATCH" || status=$?
  else
    "$gdb" "${connect[@]}" || status=$?
  fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$log"
  return $status
}

# The screenshot of a run on the virtual display: once the tester's window
# shows and, if the plugin opens one within a few seconds, another window.
run_screenshot() {
  local shot=$1 tester='^ZEPHYRA2012 Plugintester$'
  visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sort; }
  until [ -n "$(visible "$tester")" ]; do sleep 0.2; done
  for _ in $(seq 1 25); do
    [ -n "$(comm -23 <(visible .) <(visible "$tester"))" ] && break
    sleep 0.2
  done
  sleep 0.5  # let them paint
  import -window root "$shot" && echo "Screenshot of the tester and the plugin's window: $shot"
}

gdb_hint() {
  echo "A breakpoint on an entry point takes its stdcall name, e.g."
  echo "  break DLLSendMessage@36    then: continue"
}

case $mode in
run)
  echo "Starting $(basename "$program") with $plugin."
  if [ -z "$wine_headless" ]; then
    wine "$program" "$plugin"
  else
    if command -v xdotool >/dev/null && command -v import >/dev/null; then
      run_screenshot "$PWD/$(basename "$plugin" .dll)-run.png" &
      watcher=$!
      trap 'kill "$watcher" 2>/dev/null || true; wine_visible_display_end' EXIT
    else
      echo "For a screenshot of the windows, install xdotool and imagemagick."
    fi
    # Waited for in the background: Ctrl-C does not end a Wine program with
    # windows, and the shell takes its trap only once the program it waits
    # for in the foreground has ended.
    wine "$program" "$plugin" &
    wait $!
  fi
  ;;
debug)
  echo "Starting $(basename "$program") with $plugin."
  [ -n "${ZEPHYRA_GDB_BATCH:-}" ] || { echo "The tester waits under gdb."; gdb_hint; }
  under_gdb "$program" "$plugin"
  ;;
debug-check)
  # The checker's own process loads the plugin by this path.
  plugin=$(realpath "$plugin")
  plan=$(wine "$program" --plan ${checks:+--only "$checks"} "$plugin" | tr -d '\r')
  [ -n "$plan" ] || { echo "No check ${checks:+of \"$checks\" }calls the plugin: nothing to debug."; exit 0; }
  [ -n "${ZEPHYRA_GDB_BATCH:-}" ] || { echo "Each group of checks waits under gdb in turn."; gdb_hint; }
  # gdb keeps the terminal; the plan comes through a descriptor of its own.
  while read -r -u 3 -a arguments; do
    echo "plugincheck ${arguments[*]} $plugin"
    under_gdb "$program" "${arguments[@]}" "$plugin"
  done 3<<<"$plan"
  ;;
*)
  echo "plugin-launch.sh: mode \"$mode\" is none of run, debug and debug-check" >&2
  exit 2
  ;;
esac
