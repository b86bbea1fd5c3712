#!/usr/bin/env bash
# Builds the suites whose code runs on more than one thread (requests on a worker thread, the
# printer-state watch) with ThreadSanitizer into build-tsan/ and runs them. Not part of CI: a
# slow build of its own; docs/threads.md records the runs.
#   scripts/tsan.sh [suites...]   default: comms printing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_TSAN_DIR:-$root/build-tsan}
suites=("$@")
[[ ${#suites[@]} -gt 0 ]] || suites=(comms printing)
bash "$root/scripts/install-deps.sh" --with-tsan
# clang 14's ThreadSanitizer stops at the first process a test starts; 16 follows it.
CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DKALVIO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target $(printf 'tests_%s ' "${suites[@]}")
bash "$root/scripts/start-cups.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for s in "${suites[@]}"; do
  echo "== tests_$s under ThreadSanitizer"
  "$build/tests/$s/tests_$s"
done
