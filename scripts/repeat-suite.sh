#!/usr/bin/env bash
# Runs the Release suite (ctest in build/, as ./test.sh builds it) again and again, to show
# that no verdict depends on how fast or how busy the machine is:
#
#   scripts/repeat-suite.sh [RUNS] [busy]
#
# RUNS (10) runs one after the other; with "busy", every core is kept busy meanwhile by a
# process spinning on it. Prints one line a run and, at the end, how many passed. Builds
# nothing: run ./test.sh (or its Release build) first.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
mode=${2:-idle}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS] [busy]" >&2; exit 2; }
[ -d build ] || { echo "no build/ here: run ./test.sh first" >&2; exit 1; }

spinners=()
stopSpinners() {
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stopSpinners EXIT
if [ "$mode" = busy ]; then
  for _ in $(seq "$(nproc)"); do
    yes >/dev/null &
    spinners+=($!)
  done
fi

export QT_QPA_PLATFORM=offscreen
logs=$(mktemp -d)
passed=0
for run in $(seq "$runs"); do
  start=$SECONDS
  if ctest --test-dir build --output-on-failure >"$logs/run-$run.log" 2>&1; then
    passed=$((passed + 1))
    echo "run $run ($mode): passed in $((SECONDS - start)) s"
  else
    echo "run $run ($mode): FAILED in $((SECONDS - start)) s; what ctest said: $logs/run-$run.log"
    grep -E '\(Failed\)|\*\*\*' "$logs/run-$run.log" | head -n 5
  fi
done
echo "$passed passed, $((runs - passed)) failed"
[ "$passed" -eq "$runs" ] && rm -rf "$logs"
[ "$passed" -eq "$runs" ]
