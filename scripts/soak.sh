#!/usr/bin/env bash
# Builds everything and soaks a plugin with N random host calls under Wine on
# a virtual display.
#   scripts/soak.sh [N] [PLUGIN.dll] [--seed S]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --built ]; then
  bash "$root/scripts/build.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --built "$@"
fi
shift
steps=${1:-100000}
plugin=${2:-demoplugin.dll}
shift $(( $# > 2 ? 2 : $# ))
source "$root/scripts/wine-session.sh"
wine_session_start
trap wine_session_stop EXIT
cd "$root/build/bin"
wine plugincheck.exe --soak "$steps" "$@" "$plugin" | tr -d '\r'
