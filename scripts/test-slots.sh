#!/usr/bin/env bash
# The test slots of one ctest run. A slot is an X display of its own (one
# Xvfb) and a Wine prefix of its own, copied from one prepared template, with
# a wineserver started on that display: tests side by side then take neither
# each other's foreground and focus nor each other's Wine programs. ctest
# hands each test that asks for one a free slot (cmake/KitTests.cmake); the
# test enters it through sdk/scripts/wine-prefix.sh, which brings it up on first use.
#
#   test-slots.sh start POOL   first test of a run: ends what an interrupted
#                              run left in POOL and prepares the template
#   test-slots.sh stop POOL    last test of a run: ends every slot's Wine
#                              programs, its server and its display
#   (sourced) test_slot_enter POOL ID
#                              exports the slot's DISPLAY and WINEPREFIX

declare -F wine_prefix_env >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../sdk/scripts/wine-prefix.sh"

# The one prepared prefix the slots copy, the one the scripts' prefixes are
# copied from (sdk/scripts/wine-prefix.sh), kept between runs (making one
# takes Wine a while).
test_slots_template() {
  wine_template
}

# Starts an Xvfb detached from the caller (setsid, no inherited
# output or lock): ctest waits for every holder of a test's output pipe, and
# ends a test's processes when it times out. Prints "DISPLAY PID" when the
# display takes connections.
test_slots_start_display() {
  local numberfile pidfile number
  numberfile=$(mktemp) pidfile=$(mktemp)
  (setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
     </dev/null >/dev/null 2>&1 3>"$numberfile" 9>&- & echo $! >"$pidfile")
  for _ in $(seq 200); do
    [ -s "$numberfile" ] && break
    sleep 0.05
  done
  number=$(tr -d '\n' <"$numberfile")
  echo ":$number $(cat "$pidfile")"
  rm -f "$numberfile" "$pidfile"
  [ -n "$number" ]
}

# Ends the Xvfb with this process id, if it is still one.
test_slots_end_display() {
  local pid=$1
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    [ -e "/proc/$pid" ] || return 0
    sleep 0.05
  done
}

# Makes the template once (wine_template_prepare), on a display of its own.
test_slots_prepare_template() {
  local display pid status=0
  wine_template_ready && return 0
  read -r display pid < <(test_slots_start_display) || { echo "test-slots: no Xvfb" >&2; return 1; }
  DISPLAY=$display wine_template_prepare || status=1
  test_slots_end_display "$pid"
  return $status
}

# A copy of the template: wine_prefix_copy.
test_slots_copy_template() {
  wine_prefix_copy "$@"
}

# Brings slot ID of POOL up: display, prefix copy, its server started on the
# display and Wine's own programs booted under it. Writes the slot's env file.
test_slots_bring_up() {
  local slot=$1 display pid template
  template=$(test_slots_template)
  mkdir -p "$slot"
  read -r display pid < <(test_slots_start_display) || { echo "test-slots: no Xvfb for $slot" >&2; return 1; }
  echo "$pid" >"$slot/xvfb.pid"
  test_slots_prepare_template || return 1
  test_slots_copy_template "$template" "$slot/prefix"
  (
    export DISPLAY=$display WINEPREFIX=$slot/prefix
    wine_prefix_env
    wineserver -p </dev/null >/dev/null 2>&1 9>&-
    wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
  )
  printf 'export DISPLAY=%q WINEPREFIX=%q\n' "$display" "$slot/prefix" >"$slot/env"
}

# Ends one slot: every Wine program on its server, the server, the display.
test_slots_end() {
  local slot=$1
  if [ -f "$slot/env" ]; then
    (
      source "$slot/env"
      wineserver -k >/dev/null 2>&1 || true
      wineserver -w >/dev/null 2>&1 || true
    )
  fi
  [ -f "$slot/xvfb.pid" ] && test_slots_end_display "$(cat "$slot/xvfb.pid")"
  rm -rf "$slot"
}

# Ends every slot of POOL, side by side.
test_slots_end_all() {
  local pool=$1 slot
  for slot in "$pool"/slot-*/; do
    [ -d "$slot" ] && test_slots_end "${slot%/}" &
  done
  wait
}

test_slot_enter() {
  local pool=$1 id=$2 slot
  slot="$pool/slot-$id"
  mkdir -p "$pool"
  (
    flock 9
    [ -f "$slot/env" ] || test_slots_bring_up "$slot"
  ) 9>"$slot.lock" || return 1
  source "$slot/env"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  command=${1:?usage: test-slots.sh start|stop POOL}
  pool=${2:?usage: test-slots.sh start|stop POOL}
  case $command in
    start) mkdir -p "$pool"; test_slots_end_all "$pool"; test_slots_prepare_template ;;
    stop) test_slots_end_all "$pool" ;;
    *) echo "test-slots.sh: unknown command $command" >&2; exit 2 ;;
  esac
fi
