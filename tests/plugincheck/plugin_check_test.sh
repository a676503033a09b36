#!/usr/bin/env bash
# The test zephyra_plugin(... CHECK) adds (sdk/cmake/ZephyraPluginCheck.cmake),
# run as ctest runs it: the checker's summary, warnings and skips reach the
# test's output; a failure always fails it; CHECK_FATAL makes skips fatal.
#   plugin_check_test.sh SOURCE_DIR BIN_FOLDER
set -uo pipefail
source_dir=$1 bin=$2
problems=0
fail() { echo "FAIL: $*"; problems=$((problems + 1)); }

# check PLUGIN FATAL EXPECTED_EXIT TEXT...: the script's exit (0 or not) and
# the texts its output must hold.
check() {
  local plugin=$1 fatal=$2 expected=$3 out rc
  shift 3
  out=$(cd "$bin" && cmake -DCHECKER="$bin/plugincheck.exe" -DEMULATOR="$source_dir/sdk/toolchain/wine-run.sh" \
    -DPLUGIN="$plugin" -DFATAL="$fatal" -P "$source_dir/sdk/cmake/ZephyraPluginCheck.cmake" 2>&1)
  rc=$?
  if { [ "$expected" = 0 ] && [ "$rc" -ne 0 ]; } || { [ "$expected" != 0 ] && [ "$rc" -eq 0 ]; }; then
    fail "$plugin with FATAL=\"$fatal\": exit $rc"
    echo "$out"
  fi
  # CMake wraps its error messages: blanks and line ends count as one blank.
  local flat
  flat=$(tr -s ' \n' '  ' <<<"$out")
  for text in "$@"; do
    grep -qF -- "$(tr -s ' ' <<<"$text")" <<<"$flat" || { fail "$plugin with FATAL=\"$fatal\": no \"$text\" in"; echo "$out"; }
  done
}

check minimalplugin.dll "" 0 "plugincheck minimalplugin.dll: summary: " " passed, 0 warnings, 0 failed, 0 crashed, 0 hung, 2 skipped" \
  "skipped  messages-to-host                 the plugin sent no message"
check minimalplugin.dll "skipped" 1 \
  "fatal for this plugin (fail, crashed, hung, skipped): messages-to-host (skipped), host-callback-fails (skipped)"
check broken_bool.dll "" 1 "fail     bool-in-al" "reproduce: plugincheck --only bool-in-al" \
  "fatal for this plugin (fail, crashed, hung): bool-in-al (fail)"
check nosuch.dll "" 1 "nosuch.dll" "plugincheck ended with exit code 1"

# The DLL by its Linux path, as zephyra_plugin() gives it: the reproduce
# line and the reports' messages name it so, never as Z:\...; the reports'
# paths are relative to SOURCE_ROOT.
reports=$(mktemp -d "${TMPDIR:-/tmp}/zephyra-check-reports.XXXXXX")
trap 'rm -rf "$reports"' EXIT
root=$(dirname "$bin")
check "$bin/broken_bool.dll" "" 1 "reproduce: plugincheck --only bool-in-al \"$bin/broken_bool.dll\""
out=$(cd "$bin" && cmake -DCHECKER="$bin/plugincheck.exe" -DEMULATOR="$source_dir/sdk/toolchain/wine-run.sh" \
  -DPLUGIN="$bin/broken_bool.dll" -DREPORTS="$reports/broken_bool" -DSOURCE_ROOT="$root" \
  -P "$source_dir/sdk/cmake/ZephyraPluginCheck.cmake" 2>&1)
for report in "$reports/broken_bool.sarif" "$reports/broken_bool.junit.xml"; do
  [ -s "$report" ] || { fail "no $report"; continue; }
  # The quotes around it as JSON and XML write them.
  grep -qE "reproduce: plugincheck --only bool-in-al (\\\\\"|&quot;)$bin/broken_bool\.dll(\\\\\"|&quot;)" "$report" ||
    fail "$report: no reproduce command with the DLL's Linux path"
  grep -qF 'Z:\\' "$report" && fail "$report holds a Z:\\ path"
done
grep -qF "\"uri\": \"$(basename "$bin")/broken_bool.dll\", \"uriBaseId\"" "$reports/broken_bool.sarif" ||
  fail "the SARIF does not give the DLL relative to the source root $root"
grep -qF 'Z:\' <<<"$out" && { fail "the test's output holds a Z:\\ path"; echo "$out"; }

[ "$problems" -eq 0 ] || exit 1
echo "ok: the plugin check shows its summary, warnings and skips, and fails on what is fatal"
