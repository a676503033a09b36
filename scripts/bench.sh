#!/usr/bin/env bash
# Builds everything and runs the benchmarks under Wine on a virtual display:
# the message-value costs (valuebench) and the plugin's calls against an empty
# call measured in the same run (pluginbench, default demoplugin.dll).
#   scripts/bench.sh [PLUGIN.dll]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --built ]; then
  bash "$root/scripts/build.sh" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --built "$@"
fi
shift
source "$root/scripts/wine-session.sh"
wine_session_start
trap wine_session_stop EXIT
cd "$root/build/bin"
wine valuebench.exe | tr -d '\r'
wine pluginbench.exe "${1:-demoplugin.dll}" | tr -d '\r'
