#!/usr/bin/env bash
# Writes doc/checks.md again from the checker's rows (plugincheck --reference,
# built first and run under Wine). The test plugincheck_reference_current
# fails while the file and the rows disagree.
#   scripts/checks-reference.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
made=$(mktemp)
trap 'rm -f "$made"' EXIT
bash "$root/scripts/wine-in-display.sh" wine plugincheck.exe --reference >"$made"
tr -d '\r' <"$made" >"$root/doc/checks.md"
echo "wrote doc/checks.md: $(grep -c '^### ' "$root/doc/checks.md") checks"
