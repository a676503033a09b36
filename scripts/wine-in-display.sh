#!/usr/bin/env bash
# Builds everything, then runs a command in build/bin inside a Wine session on
# a virtual display (always a new one, so nothing on the desktop disturbs the figures).
#   scripts/wine-in-display.sh COMMAND [ARG...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${KIT_IN_DISPLAY:-}" ]; then
  bash "$root/scripts/build.sh" >/dev/null
  export KIT_IN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
source "$root/scripts/wine-session.sh"
wine_session_start
trap wine_session_stop EXIT
cd "$root/build/bin"
"$@"
