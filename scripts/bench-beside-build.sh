#!/usr/bin/env bash
# Runs every benchmark RUNS times in a row (default 3) while a build of the project that uses
# every core runs beside them, over and over, in a folder of its own: the ratios as a busy
# machine gives them. Each run's output goes to DIR/bench-N.log (default: a new folder).
#   scripts/bench-beside-build.sh [RUNS] [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/kalvio-bench.XXXXXX")}
mkdir -p "$out"
load=$(mktemp -d "${TMPDIR:-/tmp}/kalvio-load.XXXXXX")
stop="$load/stop"
loader=
cleanup() {
  touch "$stop"
  [[ -n "$loader" ]] && kill -- "-$loader" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$load"
}
trap cleanup EXIT

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cmake -S "$root" -B "$load/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The load: the whole project built again from clean with one job a core, until the runs end.
set -m
(while [[ ! -e "$stop" ]]; do
   cmake --build "$load/build" --parallel "$(nproc)" --clean-first >/dev/null 2>&1 || true
 done) &
loader=$!
set +m
sleep 20
missed=0
for run in $(seq 1 "$runs"); do
  echo "== run $run of $runs, load $(cut -d' ' -f1-3 /proc/loadavg)"
  met=true
  bash "$root/scripts/bench.sh" >"$out/bench-$run.log" 2>&1 || met=false
  grep '^RATIO' "$out/bench-$run.log" || true
  grep -qE '^RATIO.*(MISSED|not measured)' "$out/bench-$run.log" && met=false
  $met || missed=$((missed + 1))
done
echo "Runs with a missed target: $missed of $runs (logs in $out)"
[[ $missed -eq 0 ]]
