#!/usr/bin/env bash
# doc/checks.md is what the checker's rows say: plugincheck --reference
# prints it from them, and this fails, with the difference, while the file
# says otherwise. scripts/checks-reference.sh writes the file again.
#   reference_current.sh EMULATOR PLUGINCHECK.exe DOC
set -euo pipefail
emulator=$1 checker=$2 doc=$3
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$emulator" "$checker" --reference </dev/null | tr -d '\r' >"$made"
rows=$("$emulator" "$checker" --list </dev/null | tr -d '\r' | grep -c .)
headings=$(grep -c '^### `' "$made" || true)
[ "$headings" -eq "$rows" ] || { echo "FAIL: --reference has $headings checks, --list $rows"; exit 1; }
if ! diff -u "$doc" "$made"; then
  echo "FAIL: $doc differs from plugincheck --reference (above); run scripts/checks-reference.sh"
  exit 1
fi
echo "ok: $doc is what the $rows rows say"
