#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
# A new build/ gets Ninja, which builds the kit faster than Makefiles; one
# that exists keeps the generator it was made with (CMAKE_GENERATOR counts
# only for a new one, and picks another: CMAKE_GENERATOR="Unix Makefiles").
# KIT_BUILD_TARGETS builds those targets instead of the default ones (all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/sdk/toolchain/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" ${KIT_BUILD_TARGETS:+--target $KIT_BUILD_TARGETS}
