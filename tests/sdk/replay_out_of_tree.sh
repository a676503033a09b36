#!/usr/bin/env bash
# A session as a test in an author's project outside this tree: the SDK
# installed into a temporary folder, the minimal example built against it,
# a session recorded with the SDK's pluginrecorder.dll in front of the built
# plugin (the SDK's plugincheck as the host), then zephyra_plugin(... REPLAY
# the session) adds the test <target>_replay_<name>: it passes, and fails
# once one recorded answer in the session is changed.
#   replay_out_of_tree.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
build=$1
sdk_installed "$build"
[ -f "$sdk/bin/pluginrecorder.dll" ] || fail "the installed SDK lacks bin/pluginrecorder.dll"
run_windows() { "$sdk/share/zephyra/toolchain/wine-run.sh" "$@"; }

author_example minimalplugin

# The recorder as the plugin's file name, the plugin beside it as .real.dll.
front=$work/front
mkdir -p "$front"
cp "$sdk/bin/pluginrecorder.dll" "$front/minimalplugin.dll"
cp "$project/build/minimalplugin.dll" "$front/minimalplugin.real.dll"
ZEPHYRA_SESSION="Z:$project/road.session" run_windows "$sdk/bin/plugincheck.exe" --only road-destroy \
  "Z:$front/minimalplugin.dll" >"$work/record.log" 2>&1 || { cat "$work/record.log"; fail "the road through the recorder failed"; }
# The recorder writes the compact form; the SDK's sessiontotext gives the
# text form, which is read and edited below and replays the same.
run_windows "$sdk/bin/sessiontotext.exe" "Z:$project/road.session" | tr -d '\r' >"$project/road.txt" ||
  fail "sessiontotext could not read the recorded session"
mv "$project/road.txt" "$project/road.session"
grep -q '^end' "$project/road.session" || { cat "$project/road.session"; fail "no whole session recorded"; }
grep -q 'back DLLIdentify "Input"' "$project/road.session" || { cat "$project/road.session"; fail "the session lacks DLLIdentify"; }
echo "ok: a session recorded in front of the built plugin ($(grep -c ' call ' "$project/road.session") calls)"

sed -i 's/ CHECK)/ CHECK REPLAY road.session)/' "$project/CMakeLists.txt"
grep -q 'REPLAY road.session' "$project/CMakeLists.txt" || fail "the REPLAY edit did not apply"
author_configure "$project" "$sdk" || { cat "$project/configure.log"; fail "configure with REPLAY"; }
timeout 180 ctest --test-dir "$project/build" --output-on-failure >"$work/ctest.log" 2>&1 ||
  { cat "$work/ctest.log"; fail "ctest with the replay failed"; }
grep -q "minimalplugin_replay_road .* Passed" "$work/ctest.log" || { cat "$work/ctest.log"; fail "no replay test passed"; }
echo "ok: zephyra_plugin(... REPLAY road.session) adds minimalplugin_replay_road, and it passes"

sed -i 's/back DLLIdentify "Input"/back DLLIdentify "Output"/' "$project/road.session"
if timeout 180 ctest --test-dir "$project/build" -R replay --output-on-failure >"$work/changed.log" 2>&1; then
  cat "$work/changed.log"
  fail "the replay passed a session whose DLLIdentify answer was changed"
fi
grep -q 'the recording has back DLLIdentify "Output", the replay back DLLIdentify "Input"' "$work/changed.log" ||
  { cat "$work/changed.log"; fail "the changed answer is not the difference reported"; }
echo "ok: with one answer changed the replay test fails at that call"
