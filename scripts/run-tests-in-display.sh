#!/usr/bin/env bash
# Runs ctest with as many tests at a time as there are test slots (two per
# core, at most 16: cmake/KitTests.cmake), or two per processor this run may
# use where that is fewer (a run pinned to some of the machine's cores, which
# the build's count does not see: more tests than that only take turns);
# KIT_TEST_JOBS chooses another number. Each test that runs Windows programs
# takes a test slot, a display and a Wine prefix of its own
# (cmake/KitTests.cmake); test.sh starts this on a virtual display all the
# same, for anything that runs without a slot.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/sdk/scripts/wine-prefix.sh"
# Pin the locale: Wine takes the user's default locale from the environment,
# and the platform's boolean and number texts depend on it.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
cd "$root"
# The test preset "kit" (CMakePresets.json): build/, output of failed tests.
slots=$(grep -c '"id"' build/test-slots.json)
usable=$((2 * $(nproc)))
ctest --preset kit -j "${KIT_TEST_JOBS:-$((usable < slots ? usable : slots))}" "$@"
rc=$?
# A Windows program run without a slot used this display's own prefix.
wine_prefix_env
wine_server_stop
exit $rc
