#!/usr/bin/env bash
# The author's debugger road: the minimal plugin built from the installed
# SDK with debug information, its <plugin>_debug target run with a gdb batch
# script that breaks on the plugin's DLLSendMessage, the tester's
# DLLSendMessage button clicked from outside; gdb must stop in the plugin's
# function and show its source file and line in the backtrace.
#   debugger_road.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
build=$1
sdk_installed "$build"
author_example minimalplugin -DCMAKE_BUILD_TYPE=Debug
break_in_send_message
# The click waits for the tester's window, which appears once gdb lets the
# tester run.
"$sdk/share/zephyra/toolchain/wine-run.sh" "$build/bin/clickcontrol.exe" "ZEPHYRA2012 Plugintester" Button2 \
  >"$work/click.log" 2>&1 &
clicker=$!
ZEPHYRA_GDB_BATCH=$work/break.gdb timeout 180 cmake --build "$project/build" --target minimalplugin_debug \
  >"$work/gdb.log" 2>&1 || { cat "$work/gdb.log" "$work/click.log"; fail "the minimalplugin_debug target failed or did not end"; }
wait "$clicker" || { cat "$work/click.log"; fail "the DLLSendMessage button was not clicked"; }
tr -d '\r' <"$work/gdb.log" >"$work/gdb.txt"
grep -E "^#0 +DLLSendMessage@36 .* at .*/minimalplugin\.cpp:$line$" "$work/gdb.txt" ||
  { cat "$work/gdb.txt"; fail "the backtrace does not start in the plugin's DLLSendMessage at minimalplugin.cpp:$line"; }
# The installed tester carries no symbols; the system's frames show the button.
grep -E "^#[0-9]+ .* in BUTTON_WindowProc " "$work/gdb.txt" >/dev/null || { cat "$work/gdb.txt"; fail "the backtrace does not come from a button"; }
echo "ok: gdb stopped in the plugin's DLLSendMessage (minimalplugin.cpp:$line) when the tester's button was clicked"
