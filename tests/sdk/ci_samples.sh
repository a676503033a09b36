#!/usr/bin/env bash
# The guide's CI workflows, as an author's repository would run them: the
# Linux one step by step on this machine against the SDK ZIP (a good plugin
# passes every step and leaves SARIF, JUnit and HTML reports; a broken one
# fails the check step, and its reports still name the failed check), the Windows
# one built through the package with clang-cl standing in for Visual Studio
# and its check run here. And the
# guide's table names every option the checker's --help names.
#   ci_samples.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/sdktest.sh"
source "$(dirname "$0")/../clang/msvc_libs.sh"
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
sdk_installed "$build"
guide=$sdk/share/doc/zephyra/guide.md
samples=$work/samples
/usr/bin/python3 "$here/guide_samples.py" "$guide" "$sdk/share/zephyra/examples" "$samples" \
  "$sdk/include/zephyra/entrypoints.h" >/dev/null
sdk_zip "$build" "$version"
grep -qF "\`$zip_name/\`" "$guide" || fail "the guide does not name the ZIP's folder $zip_name/"

# The guide's option table and plugincheck --help name the same options,
# with the same defaults.
help=$("$sdk/share/zephyra/toolchain/wine-run.sh" "$sdk/bin/plugincheck.exe" --help | tr -d '\r')
options=$(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u)
[ -n "$options" ] || { echo "$help"; fail "no option in plugincheck --help"; }
for option in $options; do
  grep -qE "^\| \`$option( |\`)" "$guide" || fail "the guide's option table lacks $option"
done
for option in $(grep -oE '^\| `--[a-z][a-z-]+' "$guide" | sed 's/^| `//' | sort -u); do
  grep -qxF -- "$option" <<<"$options" || fail "the guide's option table names $option, which plugincheck --help does not"
done
printf '%s\n' "$help" >"$work/help.txt"
/usr/bin/python3 - "$guide" "$work/help.txt" <<'PY' || fail "the guide's option table gives other defaults than plugincheck --help"
import re, sys
# "--name: ... (default X" in the help, "| `--name ...` | ... (default X" in the guide's table.
helps = dict(re.findall(r"^(--[a-z-]+):[^(]*?\(default:? ([^,)]+)", open(sys.argv[2]).read(), re.M))
rows = dict(re.findall(r"^\| `(--[a-z-]+)[^|]*\|[^|]*?\(default:? ([^,)]+)", open(sys.argv[1]).read(), re.M))
wrong = [f"{o}: the guide {rows.get(o)!r}, --help {d!r}" for o, d in helps.items() if rows.get(o) != d]
print("\n".join(wrong) or f"defaults alike: {sorted(helps)}")
sys.exit(1 if wrong or not helps else 0)
PY
echo "ok: the guide's table names the $(wc -w <<<"$options") options of plugincheck --help, with its defaults"

# The guide's bin/ row names what the SDK installs there.
listed=$(grep -E '^\| `bin/`' "$guide" | grep -oE '`[A-Za-z0-9_.-]+\.(exe|dll)`' | tr -d '`' | sort)
installed=$(ls "$sdk/bin" | sort)
[ "$listed" = "$installed" ] || fail "the guide's bin/ lists $(echo $listed), the SDK installs $(echo $installed)"
echo "ok: the guide's bin/ is the installed bin/: $(echo $installed)"

# The session file a failing soak writes has the name the guide gives it.
soak=$work/soak
mkdir "$soak"
cp "$build/bin/broken_keepstext.dll" "$soak/"
(cd "$soak" && "$sdk/share/zephyra/toolchain/wine-run.sh" "$sdk/bin/plugincheck.exe" --soak 3000 --seed 2 broken_keepstext.dll \
  >soak.log 2>&1) && { cat "$soak/soak.log"; fail "the soak passed broken_keepstext.dll"; }
written=$(cd "$soak" && ls plugincheck-replay-* 2>/dev/null) || { cat "$soak/soak.log"; fail "the failing soak wrote no session"; }
named=$(grep -oE 'plugincheck-replay-seed[N0-9]+\.[a-z]+' "$guide" | sed -E 's/seed[N0-9]+/seed2/' | sort -u)
[ -n "$named" ] || fail "the guide names no file of a failing soak"
[ "$named" = "$written" ] || fail "the guide names the soak's session $(echo $named), the soak wrote $written"
echo "ok: the failing soak wrote $written, as the guide names it"

# run_linux_workflow REPO LOG: the Linux workflow on REPO, the SDK ZIP
# fetched from this machine.
run_linux_workflow() {
  /usr/bin/python3 "$here/ci_workflow.py" "$samples/ci-linux.yml" "$1" \
    "SDK_ZIP_URL=file://$zip" "SDK_VERSION=$version" >"$2" 2>&1
}
# report_results REPORT.sarif: "level ruleId" of each result, one a line.
sarif_results() {
  /usr/bin/python3 -c 'import json, sys
for run in json.load(open(sys.argv[1]))["runs"]:
    for r in run.get("results", []):
        print(r.get("level", "warning"), r.get("ruleId"))' "$1"
}
junit_failures() {
  /usr/bin/python3 -c 'import sys, xml.etree.ElementTree as ET
print(len(ET.parse(sys.argv[1]).getroot().findall(".//failure")))' "$1"
}

good=$work/good
cp -r "$sdk/share/zephyra/examples/outputplugin" "$good"
run_linux_workflow "$good" "$work/good.log" || { cat "$work/good.log"; fail "the Linux workflow failed on a good plugin"; }
grep -q "workflow: every step passed" "$work/good.log" || { cat "$work/good.log"; fail "the Linux workflow's summary"; }
for report in outputplugin.sarif outputplugin.junit.xml outputplugin.html ctest.junit.xml; do
  [ -s "$good/reports/$report" ] || { ls -l "$good/reports" || true; fail "the good run left no reports/$report"; }
done
grep -q 'data-check="plugin-kind" data-status="pass"' "$good/reports/outputplugin.html" ||
  fail "the good plugin's page has no passed plugin-kind row"
sarif_results "$good/reports/outputplugin.sarif" | grep '^error' && fail "the good plugin's SARIF has an error"
[ "$(junit_failures "$good/reports/outputplugin.junit.xml")" = 0 ] || fail "the good plugin's JUnit report has failures"
echo "ok: the Linux workflow passes every step with a good plugin and leaves SARIF, JUnit and HTML reports"

# The broken one: the kind in other letter case, which no host accepts.
broken=$work/broken
cp -r "$sdk/share/zephyra/examples/outputplugin" "$broken"
sed -i 's/return KIT_KIND_OUTPUT_PLUGIN;/return "output";/' "$broken/outputplugin.cpp"
grep -q 'return "output";' "$broken/outputplugin.cpp" || fail "the edit that breaks the plugin did not apply"
if run_linux_workflow "$broken" "$work/broken.log"; then cat "$work/broken.log"; fail "the Linux workflow passed a broken plugin"; fi
grep -q "workflow: step Check failed" "$work/broken.log" || { cat "$work/broken.log"; fail "not the check step failed"; }
sarif_results "$broken/reports/outputplugin.sarif" | grep -x "error plugin-kind" >/dev/null ||
  { sarif_results "$broken/reports/outputplugin.sarif"; fail "the broken plugin's SARIF does not report plugin-kind as an error"; }
[ "$(junit_failures "$broken/reports/outputplugin.junit.xml")" -gt 0 ] || fail "the broken plugin's JUnit report has no failure"
# The CHECK test's SARIF gives the DLL relative to the author's repository,
# and no report names it by Wine's drive.
/usr/bin/python3 - "$broken/reports/outputplugin.sarif" "$broken" <<'PY' || fail "the SARIF is not relative to the repository"
import json, sys
run = json.load(open(sys.argv[1]))["runs"][0]
root = run["originalUriBaseIds"]["SRCROOT"]["uri"]
uris = {l["physicalLocation"]["artifactLocation"]["uri"] for r in run["results"] for l in r["locations"]}
print(root, uris)
sys.exit(0 if root == "file://" + sys.argv[2] + "/" and uris and all(u.endswith("outputplugin.dll") and not u.startswith(("/", "file:")) for u in uris) else 1)
PY
for report in outputplugin.sarif outputplugin.junit.xml outputplugin.html; do
  grep -qF 'Z:\' "$broken/reports/$report" && fail "reports/$report names a Z:\\ path"
done
grep -q 'data-check="plugin-kind" data-status="fail"' "$broken/reports/outputplugin.html" ||
  fail "the broken plugin's page does not show plugin-kind failed"
for upload in "Upload SARIF" "Upload JUnit" "Upload pages"; do
  grep -q "$upload: the service's action" "$work/broken.log" || fail "the step $upload is not run after a failed check"
done
echo "ok: the Linux workflow fails at its check step with a broken plugin, and its reports name plugin-kind"

# The Windows workflow: its SDK folder is the ZIP's, it builds through the
# package (no toolchain file, no project of its own), and its Configure,
# Build and Check commands run here on the C example, with clang-cl in MSVC
# mode standing in for Visual Studio (-A Win32 becomes its toolchain file).
/usr/bin/python3 - "$samples/ci-windows.yml" "$zip_name" "$version" >"$work/windows-steps" <<'PY'
import shlex, sys, yaml
text = open(sys.argv[1]).read()
job = next(iter(yaml.safe_load(text)["jobs"].values()))
assert job["runs-on"].startswith("windows"), job["runs-on"]
assert str(job["env"]["SDK_VERSION"]) == sys.argv[3], job["env"]["SDK_VERSION"]
assert "msbuild" not in text.lower() and "vcxproj" not in text, "the workflow builds without the package"
steps = {step.get("name"): step for step in job["steps"]}
folder = sys.argv[2].replace(sys.argv[3], "$env:SDK_VERSION")
assert folder in steps["SDK"]["run"], steps["SDK"]["run"]
assert all(steps[name].get("if") == "always()" for name in ("Upload SARIF", "Upload JUnit", "Upload pages"))
assert steps["Upload pages"]["with"]["path"] == "reports/*.html", steps["Upload pages"]
for name in ("Configure", "Build", "Check"):
    words = shlex.split(steps[name]["run"])
    assert words[0] in ("cmake", "ctest"), words
    print(name, *words)
PY
windows=$work/windows
cp -r "$sdk/share/zephyra/examples/cplugin" "$windows"
msvc_libs "$work/msvc-libs"
stand_in="-DCMAKE_TOOLCHAIN_FILE=$here/../clang/clang-cl-wine.cmake -DZEPHYRA_MSVC_LIBS=$work/msvc-libs"
stand_in+=" -DCMAKE_CROSSCOMPILING_EMULATOR=$sdk/share/zephyra/toolchain/wine-run.sh"
while read -r step program words; do
  words=${words//\$env:SDK/$sdk}
  words=${words//\$PWD/$windows}
  if [ "$step" = Configure ]; then
    [[ " $words " == *" -A Win32 "* ]] || fail "the Windows workflow does not configure a 32-bit build (-A Win32)"
    [[ $words != *CMAKE_TOOLCHAIN_FILE* ]] || fail "the Windows workflow names a toolchain file"
    words=${words/-A Win32/$stand_in}
  fi
  read -r -a args <<<"$words"
  (cd "$windows" && "$program" "${args[@]}" >"$work/windows-$step.log" 2>&1) ||
    { cat "$work/windows-$step.log"; fail "the Windows workflow's step $step: $program ${args[*]}"; }
done <"$work/windows-steps"
for report in cplugin.sarif cplugin.junit.xml cplugin.html ctest.junit.xml; do
  [ -s "$windows/reports/$report" ] || fail "the Windows workflow left no reports/$report"
done
grep -q 'data-check="plugin-kind" data-status="pass"' "$windows/reports/cplugin.html" ||
  fail "the Windows workflow's page has no passed plugin-kind row"
echo "ok: the Windows workflow builds through the package (clang-cl standing in for Visual Studio), and its check passes the C example"

# The workflows' ctest --output-junit is CMake 3.21's: every project the
# author copies (the examples, the guide's sample) asks for it at least.
grep -q -- "--output-junit" "$samples/ci-linux.yml" "$samples/ci-windows.yml" || fail "no workflow writes ctest's JUnit report"
for project in "$sdk"/share/zephyra/examples/*/CMakeLists.txt "$samples/CMakeLists.txt"; do
  wanted=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' "$project")
  [ -n "$wanted" ] || fail "$project asks for no CMake version"
  [ "$(printf '%s\n' 3.21 "$wanted" | sort -V | head -1)" = 3.21 ] ||
    fail "$project asks for CMake $wanted, but the workflows' ctest --output-junit needs 3.21"
done
echo "ok: the examples and the guide's project ask for CMake 3.21, which ctest --output-junit needs"
