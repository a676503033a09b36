#!/usr/bin/env bash
# Screenshots plugintester with demoplugin's control panel in front, under a
# virtual display when there is none. Every notice box the plugin shows on
# the way is captured and then dismissed with Return, as a user would.
#
#   scripts/screenshot-panel.sh [build dir] [picture]
#
# Defaults: build/ and /tmp/panel.png. Next to the picture it writes
# <picture>-notice-<n>.png, one per notice, in the order they came: the
# tester's start (FormCreate, FormShow) and its closing (FormHide,
# FormDestroy), which the script does at the end with Alt+F4.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
picture=$(realpath -m "${2:-/tmp/panel.png}")

source "$root/sdk/scripts/wine-prefix.sh"
[ -n "${DISPLAY:-}" ] || wine_in_virtual_display "$0" "$build" "$picture"
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot-panel: $tool is missing" >&2; exit 1; }
done

wine_server_start
trap wine_server_stop EXIT

# The notices carry the host's title: "plugintester" for plugintester.exe.
notice_title='^plugintester$'

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }

# Captures each notice once and presses Return on it until it has gone, as
# long as the tester runs.
dismiss_notices() {
  local count=0 captured=" " box
  while kill -0 "$tester" 2>/dev/null; do
    for box in $(visible "$notice_title"); do
      if [[ $captured != *" $box "* ]]; then
        count=$((count + 1))
        captured+="$box "
        sleep 0.2  # let the box paint before it is captured
        import -window "$box" "${picture%.png}-notice-$count.png" 2>/dev/null || true
      fi
      xdotool windowfocus "$box" 2>/dev/null && xdotool key Return 2>/dev/null || true
      sleep 0.3
    done
    sleep 0.2
  done
  echo "screenshot-panel: $count notices dismissed"
}

# Waits up to `seconds` for a visible window whose name matches.
wait_for_window() {
  local name=$1 seconds=$2 found
  for _ in $(seq $((seconds * 5))); do
    found=$(visible "$name" | head -n 1)
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.2
  done
  echo "screenshot-panel: no window '$name' after $seconds s" >&2
  return 1
}

mkdir -p "$(dirname "$picture")"
rm -f "${picture%.png}"-notice-*.png
cd "$build/bin"
wine plugintester.exe demoplugin.dll >/dev/null 2>&1 &
tester=$!
dismiss_notices &
dismisser=$!

panel=$(wait_for_window '^Kontrollpanel$' 30)
sleep 1
# The tester's window opens after the panel and covers it: a click on the
# panel's title bar (the part that shows above the tester) brings it forward.
eval "$(xdotool getwindowgeometry --shell "$panel")"
xdotool mousemove $((X + 200)) $((Y + 8)) click 1
sleep 0.5
import -window root "$picture"
echo "screenshot-panel: $picture"

# Closing the tester destroys the plugin, and unloading it the panel. The
# tester takes the keyboard once it is active: a click on the strip of it
# that shows beside the panel.
main=$(wait_for_window '^ZEPHYRA2012 Plugintester$' 5)
eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/PANEL_/')"
eval "$(xdotool getwindowgeometry --shell "$main")"
if [ $((X + 6)) -lt "$PANEL_X" ]; then strip=$((X + 6)); else strip=$((X + WIDTH - 6)); fi
xdotool mousemove "$strip" $((Y + HEIGHT / 2)) click 1
sleep 0.5
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$tester" 2>/dev/null || break; sleep 0.2; done
status=0
if kill -0 "$tester" 2>/dev/null; then
  echo "screenshot-panel: the tester did not end" >&2
  kill "$tester"
  status=1
fi
wait "$dismisser" || true
exit $status
