#!/usr/bin/env bash
# Takes a screenshot of plugintester with a plugin loaded from its command line.
# Builds nothing: run scripts/build.sh (or build the targets) first.
#
#   scripts/screenshot-tester.sh OUT.png [PLUGIN.dll]
#
# PLUGIN defaults to the fixture fx_recorder.dll, which shows no box and no
# window of its own, so the shot shows the tester with all its groups; with
# demoplugin.dll its notices are confirmed with Return as they come. The
# binaries are taken from $KIT_BIN (default: build/bin). Uses $DISPLAY, or a
# virtual display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: screenshot-tester.sh OUT.png [PLUGIN.dll]}")
plugin=${2:-fx_recorder.dll}
bin=$(realpath "${KIT_BIN:-$root/build/bin}")

source "$root/sdk/scripts/wine-prefix.sh"
[ -n "${DISPLAY:-}" ] || wine_in_virtual_display "$0" "$@"
[ -f "$bin/plugintester.exe" ] || { echo "no $bin/plugintester.exe: build first" >&2; exit 1; }

wine_server_start
trap wine_server_stop EXIT

cd "$bin"
wine plugintester.exe "$plugin" >/dev/null 2>&1 &

# Wait for the tester's window (Wine names X windows after their captions);
# confirm whatever box the plugin shows meanwhile.
for _ in $(seq 1 100); do
  if xdotool search --onlyvisible --name '^ZEPHYRA2012 Plugintester$' >/dev/null 2>&1; then
    break
  fi
  xdotool key Return >/dev/null 2>&1 || true
  sleep 0.1
done
window=$(xdotool search --onlyvisible --name '^ZEPHYRA2012 Plugintester$' | head -1)
[ -n "$window" ] || { echo "the tester window did not appear" >&2; exit 1; }
sleep 0.5  # let it paint
import -window root "$out"
echo "$out"
