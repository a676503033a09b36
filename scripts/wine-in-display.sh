#!/usr/bin/env bash
# Builds everything, then runs a command in build/bin under a Wine server on
# a virtual display (always a new one, so nothing on the desktop disturbs the figures).
#   scripts/wine-in-display.sh COMMAND [ARG...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/sdk/scripts/wine-prefix.sh"
[ -n "${KIT_IN_DISPLAY:-}" ] || bash "$root/scripts/build.sh" >/dev/null
wine_in_virtual_display "$0" "$@"
wine_server_start
trap wine_server_stop EXIT
cd "$root/build/bin"
"$@"
