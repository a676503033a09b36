#!/usr/bin/env bash
# plugincheck where no window can be made: a Wine prefix of its own, its
# server started without a display. Every check that shows or works the
# plugin's windows must fail and say that the display is missing (a plugin
# that makes no window would pass them otherwise), and a run of checks that
# need no window must still pass.
#   without_display.sh BIN_FOLDER
set -uo pipefail
bin=$1
work=$(mktemp -d)
# A copy of the prepared prefix the test slots copy: what matters is the
# server, started here without a display, not a prefix made from nothing.
source "$(dirname "$0")/../../scripts/test-slots.sh"
test_slots_prepare_template || exit 1
test_slots_copy_template "$(test_slots_template)" "$work/wine"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
problems=0
fail() { echo "FAIL: $*"; problems=$((problems + 1)); }

cd "$bin"
wine plugincheck.exe minimalplugin.dll </dev/null >"$work/all.txt" 2>&1
rc=$?
tr -d '\r' <"$work/all.txt" >"$work/all.log"
[ "$rc" -eq 1 ] || fail "exit $rc without a display, 1 expected"
for check in road-show messages-to-host host-callback-fails nothing-left-after-unload; do
  grep -Eq "^fail +$check +this check shows or works the plugin's windows, and there is no display" "$work/all.log" ||
    fail "$check does not fail with the missing display"
done
grep -q "^summary: .* 4 failed, 0 crashed, 0 hung, 0 skipped" "$work/all.log" || fail "other checks than the four failed or were skipped"

wine plugincheck.exe --only 'texts-*,road-send-*,stack-bytes' minimalplugin.dll </dev/null >"$work/some.txt" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { tr -d '\r' <"$work/some.txt"; fail "checks that need no window failed without a display (exit $rc)"; }

if [ "$problems" -ne 0 ]; then
  cat "$work/all.log"
  exit 1
fi
echo "ok: without a display the four window checks fail and name it; the others pass"
