#!/usr/bin/env bash
# Builds everything and prints how long "Neue Szene" takes with 100 and with
# 500 scenes in the panel's shown list box, per plugin file, with the ratios
# to the first.
#   bench/refill.sh [demoplugin.dll [OTHER\demoplugin.dll ...]]
set -euo pipefail
# The benchmark programs are not in the default build.
export KIT_BUILD_TARGETS="all benchmarks"
exec bash "$(dirname "$0")/../scripts/wine-in-display.sh" bash -c \
  'wine refillbench.exe "$@" | tr -d "\r"' refill "$@"
