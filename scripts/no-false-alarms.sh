#!/usr/bin/env bash
# Builds everything, then runs the checker on every plugin that keeps the
# contract (the sample, the examples and the correct fixtures): a whole check
# and 3,000-step soaks for seeds 1 to 5 each, side by side on a virtual
# display. Prints one line per run and exits 1 when any of them did not pass.
# Longer than the test suite's own soaks, which take the sample alone.
#   scripts/no-false-alarms.sh [PLUGIN.dll ...]   (default: the list below)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/sdk/scripts/wine-prefix.sh"
if [ -z "${KIT_IN_DISPLAY:-}" ]; then
  bash "$root/scripts/build.sh"
  wine_in_virtual_display "$0" "$@"
fi
# The sample and the examples; the fixtures that keep every rule (the base
# of the rule-breaking ones; one that changes the host's process and puts
# it back within each call; one that subclasses the host's main window and
# gives it back in DLLDestroy).
plugins=("$@")
[ ${#plugins[@]} -gt 0 ] || plugins=(demoplugin.dll minimalplugin.dll faderplugin.dll cplugin.dll outputplugin.dll
  pascalplugin.dll broken_none.dll guest_keeps.dll guest_subclassback.dll)
cd "$root/build/bin"
wine_prefix_env
wine_prefix_prepare
runs=()
for plugin in "${plugins[@]}"; do
  [ -f "$plugin" ] || { echo "no $plugin in build/bin" >&2; exit 2; }
  runs+=("$plugin")
  for seed in 1 2 3 4 5; do runs+=("--soak 3000 --seed $seed $plugin"); done
done
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# As many checkers at a time as there are cores (each starts children of its
# own); each run's lines go to a file of its own, printed in the list's order.
for i in "${!runs[@]}"; do printf '%s %s\n' "$i" "${runs[$i]}"; done | xargs -P "$(nproc)" -d '\n' -I{} bash -c '
  index=${1%% *} run=${1#* }
  out=$(wine plugincheck.exe $run 2>&1); rc=$?
  out=$(tr -d "\r" <<<"$out")
  {
    printf "%-44s exit %s  %s\n" "$run" "$rc" "$(grep -E "^(summary|soak):" <<<"$out" | head -1)"
    [ "$rc" -eq 0 ] || printf "%s\n" "$out" | grep -vE "^(pass|skipped) " | head -20 | sed "s/^/    /"
  } >"$2/$index"' runs {} "$results"
failed=0
for i in "${!runs[@]}"; do
  cat "$results/$i"
  grep -q "^${runs[$i]} *exit 0 " "$results/$i" || failed=$((failed + 1))
done
echo "$((${#runs[@]} - failed)) of ${#runs[@]} runs passed"
[ "$failed" -eq 0 ]
