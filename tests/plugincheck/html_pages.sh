#!/usr/bin/env bash
# The checker's pages as an author opens them: a run's (a broken plugin's and
# demoplugin's, each also written as JSON), two soaks' (demoplugin, and a
# plugin that leaks on every message), a replay's and a viewed session's (a
# session recorded through pluginrecorder.dll with one answer changed into
# markup and code page 1252 letters), each opened in headless Chromium: a
# screenshot, and the DOM after loading read back by read_pages.py. The
# pages and pictures stay in OUT_FOLDER to be looked at. Skips (exit 77)
# only when Chromium is missing or cannot start, saying why.
#   html_pages.sh SOURCE_DIR BIN_FOLDER OUT_FOLDER
set -uo pipefail
source_dir=$1 bin=$2 out=$3
run_windows() { "$source_dir/sdk/toolchain/wine-run.sh" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$out"
mkdir -p "$out"

command -v chromium >/dev/null 2>&1 ||
  { echo "SKIP: chromium is not installed (scripts/install-deps.sh installs it); the pages were not opened"; exit 77; }
browser() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$out/chromium-profile" "$@" 2>>"$out/chromium.log"
}
probe=$(browser --dump-dom "data:text/html,<p id=probe>chromium runs</p>")
grep -q 'id="probe"' <<<"$probe" ||
  { echo "SKIP: chromium cannot run here: $(tail -n 3 "$out/chromium.log")"; exit 77; }

# checker EXPECTED_EXIT ARGUMENTS...: the checker in the binaries' folder.
checker() {
  local expected=$1 rc
  shift
  (cd "$bin" && run_windows ./plugincheck.exe "$@") >"$out/checker.log" 2>&1
  rc=$?
  [ "$rc" = "$expected" ] || { cat "$out/checker.log"; fail "plugincheck $* exited $rc, not $expected"; }
}
win() { echo "Z:$1"; }

checker 1 --verbose --format json --output "$(win "$out/report_keepstext.json")" \
  --format html --output "$(win "$out/report_keepstext.html")" broken_keepstext.dll
checker 0 --verbose --format json --output "$(win "$out/report_demoplugin.json")" \
  --format html --output "$(win "$out/report_demoplugin.html")" demoplugin.dll
checker 0 --soak 3000 --format html --output "$(win "$out/soak_demoplugin.html")" demoplugin.dll
checker 1 --soak 3000 --format html --output "$(win "$out/soak_leaksmessage.html")" broken_leaksmessage.dll

# A session recorded in front of demoplugin, one answer changed.
front=$out/front
mkdir -p "$front"
cp "$bin/pluginrecorder.dll" "$front/demoplugin.dll"
cp "$bin/demoplugin.dll" "$front/demoplugin.real.dll"
ZEPHYRA_SESSION=$(win "$out/road.session") checker 0 --only road-destroy "$(win "$front/demoplugin.dll")"
# The recorder writes the compact form; its text form is edited.
(cd "$bin" && run_windows ./sessiontotext.exe "$(win "$out/road.session")") | tr -d '\r' >"$out/road.txt" ||
  fail "sessiontotext could not read the recorded session"
/usr/bin/python3 - "$out/road.txt" "$out/changed.session" <<'PY' || fail "the recorded session has no DLLGetName to change"
import sys
session = open(sys.argv[1], "rb").read()
answer = b'back DLLGetName "PluginSDK"'
assert answer in session
changed = b'back DLLGetName "<img src=x onerror=\\"document.title=1\\"><script>document.title=2</script>Gr\xf6\xdfe"'
open(sys.argv[2], "wb").write(session.replace(answer, changed, 1))
PY
checker 1 --replay "$(win "$out/changed.session")" --format json --output "$(win "$out/replay.json")" \
  --format html --output "$(win "$out/replay.html")" demoplugin.dll
checker 0 --view "$(win "$out/changed.session")" --format html --output "$(win "$out/view.html")"

for page in "$out"/*.html; do
  name=$(basename "$page" .html)
  browser --window-size=1200,2000 --screenshot="$out/$name.png" "file://$page" >/dev/null ||
    { tail -n 5 "$out/chromium.log"; fail "chromium took no screenshot of $name.html"; }
  browser --dump-dom "file://$page" >"$out/$name.dom.html" ||
    { tail -n 5 "$out/chromium.log"; fail "chromium dumped no DOM of $name.html"; }
done
/usr/bin/python3 "$source_dir/tests/plugincheck/read_pages.py" "$out" || exit 1
echo "ok: every page opened in Chromium and read back; pages and screenshots in $out"
