#!/usr/bin/env bash
# The checker in a Wine prefix as Wine makes it (managed windows) on a display
# without a window manager, where every message box waits about 2 s to
# close: it says at the top that the desktop is slow, with the fix, and
# does not report the plugin's boxes in DLLCreate as a hang.
#   unprepared_prefix_test.sh SOURCE_DIR BIN_FOLDER
set -euo pipefail
src=$1 bin=$2
fail() { echo "FAIL: $*"; exit 1; }
if [ -z "${KIT_UNPREPARED_INSIDE:-}" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-unprepared-test.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  unset WINEPREFIX KIT_TEST_POOL KIT_TEST_SLOTS_SCRIPT
  KIT_UNPREPARED_INSIDE=$work xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  exit
fi
work=$KIT_UNPREPARED_INSIDE
source "$src/sdk/scripts/wine-prefix.sh"
wine_prefix_env  # the kit's template, made once
export WINEPREFIX=$work/prefix
wine_prefix_copy "$(wine_template)" "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p5 </dev/null >/dev/null 2>&1
wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1 ||
  fail "the copied prefix had no Managed setting to remove"
status=0
(cd "$bin" && wine plugincheck.exe --call-timeout 2 --only road-create demoplugin.dll) </dev/null >"$work/out" 2>&1 || status=$?
tr -d '\r' <"$work/out" >"$work/report"
cat "$work/report"
line=$(sed -n 2p "$work/report")
[[ $line =~ ^note:\ slow\ desktop:\ one\ message\ box\ took\ ([0-9]+)\ ms ]] || fail "no note on the slow desktop at the top"
[ "${BASH_REMATCH[1]}" -ge 500 ] || fail "a slow box measured at ${BASH_REMATCH[1]} ms"
grep -qF 'Fix: wine reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f' <<<"$line" || fail "the note lacks the fix"
grep -q '^pass     road-create ' "$work/report" || fail "DLLCreate with its box did not pass"
[ "$status" = 0 ] || fail "exit code $status"
echo "ok: the slow desktop named with its fix, and DLLCreate's box no hang"
