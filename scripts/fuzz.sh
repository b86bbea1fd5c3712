#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each on its seed corpus for a while.
#   scripts/fuzz.sh [seconds per target, default 30] [target names...]
# New inputs that reach new code are kept in build-asan/fuzz-corpus/<target>; a crash leaves
# its input in build-asan/fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_ASAN_DIR:-$root/build-asan}
seconds=${1:-30}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(Reply Config TermParams BetReplies TextEscapes WindowReplies EntryReplies Ledger)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/configure-asan.sh"
cmake --build "$build" --parallel "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/fuzz-artifacts"
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  log="$build/fuzz-artifacts/$t.log"
  status=0
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" \
    "$corpus" "$root/tests/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb|==[0-9]+==|SUMMARY|invariant)' "$log" || true
  if [[ $status -ne 0 ]]; then
    echo "fuzz_$t FAILED (exit $status); log: $log"
    grep -E 'Test unit written|#[0-9]+ ' "$log" | tail -3
    exit 1
  fi
done
