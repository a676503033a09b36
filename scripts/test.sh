#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/scripts/run-tests-in-display.sh" "$@"
