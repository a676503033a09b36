#!/usr/bin/env bash
# Builds everything and prints the times of whole checker runs (medians of 7
# side by side, and their ranges) of demoplugin.dll, minimalplugin.dll,
# broken_none.dll and two refused sessions, with the ratios to a start of the
# checker that loads no plugin, and of the 10 MB session's refusal to the
# small one's.
#   bench/checker.sh [PLUGINCHECK.exe]   (another checker, e.g. an older build's, in Windows or Unix form)
set -euo pipefail
# The benchmark programs are not in the default build.
export KIT_BUILD_TARGETS="all benchmarks"
exec bash "$(dirname "$0")/../scripts/wine-in-display.sh" bash -c \
  'wine checkerbench.exe "$@" | tr -d "\r"' checker "$@"
