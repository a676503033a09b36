#!/usr/bin/env bash
# The author's daily loop on a machine without a display, with nobody at the
# screen: the minimal plugin built from the installed SDK with debug
# information; its <plugin>_run target saves a screenshot of the tester and
# the plugin's window and prints its path, and Ctrl-C ends all it started;
# its <plugin>_debug_check target, with one check chosen and a gdb batch
# script, stops at a breakpoint in the plugin's DLLSendMessage, which that
# check calls, the checker's own frames in the backtrace.
#   daily_loop.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
build=$1
sdk_installed "$build"
author_example minimalplugin -DCMAKE_BUILD_TYPE=Debug

# A prefix of its own, copied from the prepared one the test slots copy: the
# targets start displays of their own, and a prefix's server serves one.
test_slots_prepare_template || fail "no prepared Wine prefix to copy"
test_slots_copy_template "$(test_slots_template)" "$work/wine"
export WINEPREFIX=$work/wine

log=$work/run.log
# A process group of its own, so that Ctrl-C reaches the target as from a
# terminal; SIGINT as a terminal's program has it (a background job of a
# script starts with it ignored).
setsid env --default-signal=INT -u DISPLAY cmake --build "$project/build" --target minimalplugin_run >"$log" 2>&1 &
run=$!
trap 'kill -INT -- -$run 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do
  grep -q "^Screenshot of the tester and the plugin's window: " "$log" && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.2
done
shot=$(sed -n "s/^Screenshot of the tester and the plugin's window: //p" "$log")
[ -n "$shot" ] || { cat "$log"; fail "minimalplugin_run printed no screenshot"; }
[ "$shot" = "$project/build/minimalplugin-run.png" ] || fail "the screenshot is not beside the plugin: $shot"
identify "$shot" | grep -q "PNG 1280x1024" || fail "the screenshot is no picture of the display: $(identify "$shot")"
display=$(sed -n 's/.*virtual one, \(:[0-9]*\) (Xvfb).*/\1/p' "$log")
[ -n "$display" ] || { cat "$log"; fail "minimalplugin_run names no virtual display"; }
for name in '^ZEPHYRA2012 Plugintester$' '^Minimal plugin$'; do
  DISPLAY=$display xdotool search --onlyvisible --name "$name" >/dev/null || fail "no window $name on $display"
done
echo "ok: minimalplugin_run without a display saved $shot with the tester and the plugin's window"
kill -INT -- -"$run"
for _ in $(seq 1 50); do kill -0 "$run" 2>/dev/null || break; sleep 0.2; done
kill -0 "$run" 2>/dev/null && fail "minimalplugin_run did not end on Ctrl-C"
[ ! -e "/tmp/.X11-unix/X${display#:}" ] || fail "the virtual display $display is still there"
grep "X connection" "$log" && fail "minimalplugin_run printed Wine's complaint about the display it ended"
trap 'rm -rf "$work"' EXIT

break_in_send_message
ZEPHYRA_CHECK_ROW=road-send-message ZEPHYRA_GDB_BATCH=$work/break.gdb timeout 180 \
  env -u DISPLAY cmake --build "$project/build" --target minimalplugin_debug_check >"$work/gdb.log" 2>&1 ||
  { cat "$work/gdb.log"; fail "the minimalplugin_debug_check target failed or did not end"; }
tr -d '\r' <"$work/gdb.log" >"$work/gdb.txt"
grep -E "^plugincheck --child road --run [a-z,-]*road-send-message" "$work/gdb.txt" >/dev/null ||
  { cat "$work/gdb.txt"; fail "the check road-send-message did not run under gdb"; }
grep -E "^#0 +DLLSendMessage@36 .* at .*/minimalplugin\.cpp:$line$" "$work/gdb.txt" >/dev/null ||
  { cat "$work/gdb.txt"; fail "the backtrace does not start in the plugin's DLLSendMessage at minimalplugin.cpp:$line"; }
# The caller is one of the checker's probes (its C++ names, in namespaces).
grep -E "^#1 +0x[0-9a-f]+ in [a-z]+::[A-Za-z]+\(" "$work/gdb.txt" >/dev/null ||
  { cat "$work/gdb.txt"; fail "the backtrace does not come from the checker"; }
echo "ok: minimalplugin_debug_check stopped in the plugin's DLLSendMessage (minimalplugin.cpp:$line) with nobody at the screen"
