#!/usr/bin/env bash
# scripts/run.sh on a machine without a display: it must say so, offer a
# VNC server on its virtual display that listens on localhost only, save a
# screenshot of the tester with the panel once the notices are confirmed
# (here through that display, as a user would through the viewer) and
# print its path, and end the tester, the VNC server and the display on
# Ctrl-C.
#   run_headless.sh SOURCE_DIR
set -euo pipefail
src=$1
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-run-headless.XXXXXX")
# A prefix of its own, copied from the prepared one the test slots copy:
# run.sh's part is the display, not making a prefix from nothing.
source "$src/scripts/test-slots.sh"
test_slots_prepare_template || fail "no prepared Wine prefix to copy"
test_slots_copy_template "$(test_slots_template)" "$work/wine"
export WINEPREFIX=$work/wine
log=$work/run.log
# A process group of its own (setsid), so that Ctrl-C reaches the script as it would from a
# terminal, and nothing it leaves is mistaken for another test's; SIGINT as a
# terminal's program has it (a background job of a script starts with it ignored).
setsid env --default-signal=INT -u DISPLAY bash "$src/scripts/run.sh" --built >"$log" 2>&1 &
run=$!
trap 'kill -INT -- -$run 2>/dev/null || true; rm -rf "$work"' EXIT

wait_for() {  # PATTERN SECONDS: until the log has a line matching PATTERN
  for _ in $(seq 1 $(($2 * 5))); do grep -qE "$1" "$log" && return 0; sleep 0.2; done
  cat "$log"
  fail "run.sh did not print /$1/ within $2 s"
}
wait_for "^No display" 10
wait_for "VNC viewer on localhost:[0-9]+" 10
display=$(sed -n 's/.*virtual one, \(:[0-9]*\) (Xvfb).*/\1/p' "$log")
port=$(grep -oE "VNC viewer on localhost:[0-9]+" "$log" | grep -oE "[0-9]+$")
[ -n "$display" ] || { cat "$log"; fail "run.sh names no display"; }
# The X server behind it, by the lock file's process id: once it is gone,
# a test beside this one may take the same number.
xserver=$(tr -d ' \n' 2>/dev/null <"/tmp/.X${display#:}-lock" || true)
for _ in $(seq 1 50); do ss -ltnH "sport = :$port" | grep -q . && break; sleep 0.2; done
listening=$(ss -ltnH "sport = :$port" | awk '{print $4}')
[ -n "$listening" ] || fail "nothing listens on port $port"
grep -vqE '^(127\.0\.0\.1|\[::1\]):' <<<"$listening" && fail "the VNC server listens beyond localhost: $listening"
echo "ok: run.sh says there is no display and offers VNC on localhost:$port ($display)"

# The user confirms the plugin's notices (Return on each box).
until grep -q "^Screenshot of the tester and its panel: " "$log"; do
  kill -0 "$run" 2>/dev/null || { cat "$log"; fail "run.sh ended before the screenshot"; }
  for box in $(DISPLAY=$display xdotool search --onlyvisible --name '^plugintester$' 2>/dev/null || true); do
    DISPLAY=$display xdotool windowfocus "$box" key Return 2>/dev/null || true
  done
  sleep 0.3
done
shot=$(sed -n 's/^Screenshot of the tester and its panel: //p' "$log")
[ -s "$shot" ] || fail "no screenshot at $shot"
identify "$shot" | grep -q "PNG 1280x1024" || fail "the screenshot is no picture of the display: $(identify "$shot")"
echo "ok: the screenshot of the tester with its panel is at $shot"

kill -INT -- -"$run"
for _ in $(seq 1 50); do kill -0 "$run" 2>/dev/null || break; sleep 0.2; done
kill -0 "$run" 2>/dev/null && fail "run.sh did not end on Ctrl-C"
# What is left of that process group, ended processes (zombies) aside.
left=
for _ in $(seq 1 25); do
  left=$(ps -s "$run" -o pid=,stat=,args= | awk '$2 !~ /^Z/' || true)
  [ -z "$left" ] && break
  sleep 0.2
done
[ -z "$left" ] || fail "left running after Ctrl-C: $left"
if [ -n "$xserver" ]; then
  for _ in $(seq 1 25); do kill -0 "$xserver" 2>/dev/null || break; sleep 0.2; done
  ! kill -0 "$xserver" 2>/dev/null || fail "the virtual display $display is still there"
else
  [ ! -e "/tmp/.X11-unix/X${display#:}" ] || fail "the virtual display $display is still there"
fi
echo "ok: Ctrl-C ended the tester, the VNC server and the display"
rm -f "$shot"
