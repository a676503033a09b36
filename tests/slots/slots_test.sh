#!/usr/bin/env bash
# The test slots in a pool of their own: two slots come up with a display and
# a prepared prefix each, every Wine process of a slot runs on that slot's
# display, a slot comes up once however often it is entered, and ending the
# pool leaves no process behind.
#   slots_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/test-slots.sh"
pool=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-slots-test.XXXXXX")
trap 'test_slots_end_all "$pool"; rm -rf "$pool"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# The processes whose environment names this prefix, one "PID DISPLAY" a line.
# (One grep over every environment: a few programs per process of the
# machine cost seconds.)
processes_of() {
  local prefix=$1 environ pid display
  for environ in $(grep -lzxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    display=$(grep -zm1 '^DISPLAY=' "$environ" 2>/dev/null | tr -d '\0') || true
    echo "${pid%/environ} ${display#DISPLAY=}"
  done
}

slot_of() {
  (test_slot_enter "$pool" "$1" && echo "$DISPLAY $WINEPREFIX")
}

bash "$1/scripts/test-slots.sh" start "$pool"
read -r display0 prefix0 < <(slot_of 0)
read -r display1 prefix1 < <(slot_of 1)
[ "$display0" != "$display1" ] || fail "both slots on display $display0"
[ "$prefix0" != "$prefix1" ] || fail "both slots in prefix $prefix0"
for slot in "$display0 $prefix0" "$display1 $prefix1"; do
  read -r display prefix <<<"$slot"
  DISPLAY=$display xdotool getdisplaygeometry | grep -qx "1280 1024" || fail "no 1280x1024 display at $display"
  grep -q '"Managed"="N"' "$prefix/user.reg" || fail "$prefix: windows are managed"
  [ -f "$prefix/drive_c/windows/Fonts/sserife.fon" ] || fail "$prefix: no MS Sans Serif"
  running=$(processes_of "$prefix")
  [ -n "$running" ] || fail "no Wine process on $prefix"
  if awk -v d="$display" '$2 != d' <<<"$running" | grep -q .; then
    fail "Wine processes of $prefix not on $display: $running"
  fi
done
echo "ok: two slots, each a display and a prepared prefix, every Wine process on its own display"

read -r again _ < <(slot_of 0)
[ "$again" = "$display0" ] || fail "slot 0 came up again ($display0, then $again)"
echo "ok: a slot comes up once"

# stop and the start of a run end the slots the same way: a start after an
# interrupted run (the slots still up) ends them before anything else.
xvfbs="$(cat "$pool/slot-0/xvfb.pid") $(cat "$pool/slot-1/xvfb.pid")"
bash "$1/scripts/test-slots.sh" start "$pool"
for pid in $xvfbs; do
  [ ! -e "/proc/$pid" ] || fail "a new start left the last run's display (Xvfb $pid)"
done
for prefix in "$prefix0" "$prefix1"; do
  [ -z "$(processes_of "$prefix")" ] || fail "a new start left Wine processes: $(processes_of "$prefix")"
done
[ -z "$(ls -d "$pool"/slot-*/ 2>/dev/null)" ] || fail "the slot folders are left"
bash "$1/scripts/test-slots.sh" stop "$pool"
echo "ok: a start after an interrupted run, like stop, ends every display and Wine process of the pool"
