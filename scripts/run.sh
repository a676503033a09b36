#!/usr/bin/env bash
# Builds everything and starts plugintester with demoplugin under Wine, on
# the current X display. Without one (a server, a container, SSH) it says
# so, starts a virtual display with a VNC server on it (localhost only) and
# prints the address to watch and use the windows through, saves a
# screenshot of the tester and the plugin's panel once both are up and
# prints its path; Ctrl-C (or closing the tester) ends everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${1:-}" = --built ] || bash "$root/scripts/build.sh"
source "$root/sdk/scripts/wine-prefix.sh"
wine_ready_to_show
cd "$root/build/bin"
if [ -z "$wine_headless" ]; then
  exec wine plugintester.exe demoplugin.dll
fi

shot=$root/build/run-screenshot.png
echo "Starting plugintester with demoplugin.dll. The plugin greets with notices that wait for OK:"
echo "  confirm them in the VNC viewer; then the tester and the panel ('Kontrollpanel') open."
# The screenshot once the tester and the panel both show.
(
  visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
  until visible '^ZEPHYRA2012 Plugintester$' && visible '^Kontrollpanel$'; do sleep 0.5; done
  sleep 1
  import -window root "$shot" && echo "Screenshot of the tester and its panel: $shot"
) &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true; wine_visible_display_end' EXIT
# In the background, waited for: Ctrl-C ends no Wine program with windows,
# and the shell takes its trap only once its foreground program has ended.
wine plugintester.exe demoplugin.dll >/dev/null 2>&1 &
wait $!
echo "plugintester has ended."
