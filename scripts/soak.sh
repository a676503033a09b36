#!/usr/bin/env bash
# Builds everything and soaks a plugin with N random host calls under Wine on
# a virtual display.
#   scripts/soak.sh [N] [PLUGIN.dll] [--seed S]
set -euo pipefail
steps=${1:-100000}
plugin=${2:-demoplugin.dll}
shift $(($# > 2 ? 2 : $#))
exec bash "$(dirname "$0")/wine-in-display.sh" wine plugincheck.exe --soak "$steps" "$@" "$plugin"
