#!/usr/bin/env bash
# Runs two programs under the Wine wrapper and fails when their outputs
# differ (line ends aside), showing the difference.
#   compare_outputs.sh WINE_RUN FIRST.exe SECOND.exe
set -euo pipefail
source "$(dirname "$0")/../../scripts/test-slots.sh"
wine_slot_env
run=$1
first=$("$run" "$2" | tr -d '\r')
second=$("$run" "$3" | tr -d '\r')
[ -n "$first" ] || { echo "FAIL: $2 printed nothing"; exit 1; }
if ! diff <(echo "$first") <(echo "$second"); then
  echo "FAIL: $(basename "$2") and $(basename "$3") disagree (lines above: < the first, > the second)"
  exit 1
fi
echo "ok: $(echo "$first" | wc -l) lines agree"
