#!/usr/bin/env bash
# Builds everything and runs every test under Wine on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/sdk/scripts/wine-prefix.sh"
[ -n "${KIT_IN_DISPLAY:-}" ] || bash "$root/scripts/build.sh"
wine_in_virtual_display "$root/scripts/run-tests-in-display.sh" "$@"
