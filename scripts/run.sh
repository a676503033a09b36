#!/usr/bin/env bash
# Builds everything and starts plugintester with demoplugin under Wine. Uses
# the current X display, or a virtual one when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${1:-}" = --built ] || bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --built
fi
source "$root/scripts/wine-session.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
wine wineboot >/dev/null 2>&1 </dev/null || true
wine_install_fonts
cd "$root/build/bin"
exec wine plugintester.exe demoplugin.dll
