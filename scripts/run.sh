#!/usr/bin/env bash
# Builds everything and starts plugintester with demoplugin under Wine. Uses
# the current X display, or a virtual one when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
source "$root/scripts/wine-session.sh"
cd "$root/build/bin"
if [ -n "${DISPLAY:-}" ]; then
  exec wine plugintester.exe demoplugin.dll
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine plugintester.exe demoplugin.dll
fi
