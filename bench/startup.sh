#!/usr/bin/env bash
# Builds everything and prints the start-up times (launch to visible window,
# medians of 7 side by side) of an empty one-window program and of the tester
# with fx_recorder.dll and with demoplugin.dll, with the ratios.
#   bench/startup.sh [TESTER.exe ...]   (other testers, e.g. an older build's, in Windows or Unix form)
set -euo pipefail
# The benchmark programs are not in the default build.
export KIT_BUILD_TARGETS="all benchmarks"
exec bash "$(dirname "$0")/../scripts/wine-in-display.sh" bash -c \
  'wine startupbench.exe "$@" | tr -d "\r"' startup "$@"
