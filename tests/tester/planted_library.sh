#!/usr/bin/env bash
# A comdlg32.dll planted beside plugintester.exe (where users drop plugin
# DLLs), and Wine told to prefer such a file to its own (as Windows takes a
# DLL from the program's folder first): "Plugin laden", which loads
# comdlg32 at its first click, must take the system's library, not the
# planted one.
#   planted_library.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-planted.XXXXXX")
tester=
trap '[ -z "$tester" ] || kill "$tester" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/program"
cp "$build/bin/plugintester.exe" "$build/planted/comdlg32.dll" "$work/program/"
export WINEDLLOVERRIDES="mscoree,mshtml=;comdlg32=n,b"
run=$src/sdk/toolchain/wine-run.sh
# The test slot's display, to look for the program's windows on.
source "$src/scripts/test-slots.sh"
wine_slot_env
cd "$work/program"
"$run" plugintester.exe >/dev/null 2>&1 &
tester=$!
"$run" "$build/bin/clickcontrol.exe" "ZEPHYRA2012 Plugintester" Button4 || fail "the tester's window did not show"
# The open dialog (a second window of the program), or, from the planted
# library, its mark and the end of the program. Once the dialog shows,
# comdlg32 is loaded: no mark can come later.
windows() { xdotool search --onlyvisible --class '^plugintester\.exe$' 2>/dev/null | wc -l; }
for _ in $(seq 1 300); do
  [ -e "$work/program/planted-loaded.txt" ] || [ "$(windows)" -ge 2 ] || ! kill -0 "$tester" 2>/dev/null && break
  sleep 0.1
done
[ -e "$work/program/planted-loaded.txt" ] || [ "$(windows)" -ge 2 ] || fail "neither the open dialog nor the planted library's mark within 30 s"
[ ! -e "$work/program/planted-loaded.txt" ] || fail "the tester loaded the planted comdlg32.dll from its own folder"
echo "ok: Plugin laden loads comdlg32.dll from the system folder, not the one planted beside the program"
