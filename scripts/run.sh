#!/usr/bin/env bash
# Builds everything and starts plugintester with demoplugin under Wine. Uses
# the current X display, or a virtual one when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${1:-}" = --built ] || bash "$root/scripts/build.sh"
source "$root/scripts/wine-session.sh"
[ -n "${DISPLAY:-}" ] || wine_in_virtual_display "$0" --built
wine_session_env
mkdir -p "$(dirname "$WINEPREFIX")"
wine wineboot >/dev/null 2>&1 </dev/null || true
wine_prefix_prepare
cd "$root/build/bin"
exec wine plugintester.exe demoplugin.dll
