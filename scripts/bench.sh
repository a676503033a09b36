#!/usr/bin/env bash
# Builds everything and runs the benchmarks under Wine on a virtual display:
# the message-value costs (valuebench), the plugin's calls against an empty
# call measured in the same run (pluginbench, default demoplugin.dll), and
# what the host's floating-point step costs, before and after in one run
# (floatingstepbench, demoplugin).
#   scripts/bench.sh [PLUGIN.dll]
set -euo pipefail
# The benchmark programs are not in the default build.
export KIT_BUILD_TARGETS="all benchmarks"
exec bash "$(dirname "$0")/wine-in-display.sh" bash -c \
  'wine valuebench.exe | tr -d "\r"; wine pluginbench.exe "$1" | tr -d "\r"; wine plugincheck.exe --bench "$1" | tr -d "\r"; wine floatingstepbench.exe | tr -d "\r"' bench "${1:-demoplugin.dll}"
