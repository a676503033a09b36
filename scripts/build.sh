#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/
# with the preset "kit" (CMakePresets.json: the cross toolchain, Release,
# Ninja). A new build/ gets Ninja, which builds the kit faster than
# Makefiles, unless CMAKE_GENERATOR names another (CMAKE_GENERATOR="Unix
# Makefiles"); one that exists keeps the generator it was made with.
# KIT_BUILD_TARGETS builds those targets instead of the default ones (all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cd "$root"
generator=${CMAKE_GENERATOR:-}
if [ -f build/CMakeCache.txt ]; then
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/CMakeCache.txt)
fi
cmake --preset kit ${generator:+-G "$generator"} >/dev/null
cmake --build --preset kit -j "$(nproc)" ${KIT_BUILD_TARGETS:+--target $KIT_BUILD_TARGETS}
