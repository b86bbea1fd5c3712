#!/usr/bin/env bash
# Builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole test suite (GUI tests included, offscreen). Leaks in our own code fail the run;
# tools/sanitizers/lsan.supp lists what belongs to Qt and the system libraries.
#   scripts/sanitize.sh [ctest arguments...]   e.g. -R 'foundation|comms'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_ASAN_DIR:-$root/build-asan}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/configure-asan.sh"
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
bash "$root/scripts/start-cups.sh"
cd "$build"
# The locale runs repeat suites whose memory use does not depend on the locale: test.sh has them.
if [[ $# -gt 0 ]]; then
  ctest --output-on-failure --timeout 900 -j "$(nproc)" -LE locale "$@"
  exit
fi
# LeakSanitizer's thread tracer (LLVM 14) crashes at the exit of the controls suite reading a
# dynamic TLS block of glibc 2.36 ("Tracer caught signal 11"): that suite runs with every
# address and undefined-behaviour check but without the leak check.
# Two more meet faults of system libraries, each run with only the check it trips turned off:
# Qt WebEngine deletes one of its objects through a type of another size (in the browser program,
# which the web page suite and the kiosk test start); libxkbcommon-x11 hands strndup a name
# without its NUL when a program starts on an X server (the kiosk test), which only the strict
# string checks read past.
ctest --output-on-failure --timeout 900 -j "$(nproc)" -LE locale -E '^(controls|webpages|shell)$'
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --output-on-failure --timeout 900 -R '^controls$'
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0 \
  ctest --output-on-failure --timeout 900 -R '^webpages$'
GTEST_FILTER='-KioskTest.*' ctest --output-on-failure --timeout 900 -R '^shell$'
ASAN_OPTIONS=${ASAN_OPTIONS/strict_string_checks=1/strict_string_checks=0}:new_delete_type_mismatch=0 \
  GTEST_FILTER='KioskTest.*' \
  ctest --output-on-failure --timeout 900 -R '^shell$'

