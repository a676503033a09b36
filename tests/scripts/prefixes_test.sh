#!/usr/bin/env bash
# The kit's Wine prefixes in a cache of their own, as an author's runs under
# `xvfb-run -a` make them: two runs on two displays at once get a prefix
# each, copied from one template whose programs and libraries are links to
# Wine's files, the whole cache within 200 MB; a run on a new display
# removes the prefixes of displays that are gone; a display number used
# again starts from a server of its own. No run prints a line the checker
# did not write (Wine's "X connection to :N broken" when the display goes).
#   prefixes_test.sh SOURCE_DIR BIN_FOLDER
set -euo pipefail
src=$1 bin=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-prefixes-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache
unset WINEPREFIX KIT_TEST_POOL KIT_TEST_SLOTS_SCRIPT
cache=$XDG_CACHE_HOME/zephyra-wine

# check NAME [XVFB-RUN OPTIONS]: the checker on the minimal plugin through
# wine-run.sh on a new virtual display; its output in NAME.out and NAME.err.
check() {
  local name=$1
  shift
  (cd "$bin" && xvfb-run "$@" -s "-screen 0 1280x1024x24" bash "$src/sdk/toolchain/wine-run.sh" \
    plugincheck.exe minimalplugin.dll >"$work/$name.out" 2>"$work/$name.err") || true
  grep -q "^summary: " "$work/$name.out" || { cat "$work/$name.out" "$work/$name.err"; fail "$name: the checker did not finish"; }
  [ ! -s "$work/$name.err" ] || { cat "$work/$name.err"; fail "$name: printed what nobody asked for"; }
}

display_prefixes() {
  find "$XDG_CACHE_HOME" -maxdepth 1 -type d -name 'zephyra-wine-_*' -printf '%f\n' | sort
}

# Display numbers of their own, far above those that xvfb-run -a and the
# test slots beside this test take, so that no other X server holds one of
# them between the runs.
free_display() {
  local number=$1
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  echo "$number"
}
one=$(free_display 300)
two=$(free_display $((one + 1)))
check first -n "$one" &
first=$!
check second -n "$two"
wait "$first" || fail "the first run failed"
[ "$(display_prefixes | wc -l)" = 2 ] || fail "not one prefix for each of two displays: $(display_prefixes)"
for prefix in "$cache"-template $(display_prefixes | sed "s|^|$XDG_CACHE_HOME/|"); do
  [ -L "$prefix/drive_c/windows/system32/kernel32.dll" ] || fail "$prefix: kernel32.dll is no link to Wine's"
  grep -q '"Managed"="N"' "$prefix/user.reg" || fail "$prefix: windows are managed"
done
[ "$(stat -c %i "$cache-template/drive_c/windows/system32/user32.dll")" = \
  "$(stat -c %i "$XDG_CACHE_HOME/$(display_prefixes | head -1)/drive_c/windows/system32/user32.dll")" ] ||
  fail "the display's prefix does not share the template's files"
bytes=$(du -sb "$XDG_CACHE_HOME" | cut -f1)
[ "$bytes" -le $((200 * 1024 * 1024)) ] || fail "the cache holds $bytes bytes after two displays"
echo "ok: two displays, a prefix each, copied from one linked template; the cache holds $((bytes / 1024 / 1024)) MB"

check third -n "$(free_display $((two + 1)))"
after=$(display_prefixes)
[ "$(wc -l <<<"$after")" = 1 ] || fail "the prefixes of displays that are gone stayed: $after"
echo "ok: the next run removed the prefixes of the displays that are gone"

# One display number twice in a row: the second X server finds the server
# the first run left (it lingers after its last program).
number=200
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
check again1 -n "$number"
check again2 -n "$number"
echo "ok: a display number used again, and nothing printed but the checker's report"
