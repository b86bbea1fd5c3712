#!/usr/bin/env bash
# Configures the clang build with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz
# targets into build-asan/ (or $KALVIO_ASAN_DIR); sanitize.sh and fuzz.sh share it.
# Line tables are all a sanitizer report needs, and much quicker to build than full debug data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_ASAN_DIR:-$root/build-asan}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" -DKALVIO_SANITIZE=ON \
  -DKALVIO_BUILD_BENCH=OFF -DKALVIO_BUILD_FUZZERS=ON >/dev/null
