#!/usr/bin/env bash
# Runs ctest inside an X display (test.sh starts it on a virtual one).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-session.sh"
# Pin the locale: Wine takes the user's default locale from the environment,
# and the platform's boolean and number texts depend on it.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
wine_session_start
cd "$root/build"
ctest --output-on-failure -j "${KIT_TEST_JOBS:-1}" "$@"
rc=$?
wine_session_stop
exit $rc
