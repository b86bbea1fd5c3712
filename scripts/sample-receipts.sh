#!/usr/bin/env bash
# Prints a sample bet receipt (nine selections, stake tax, win bonus and win tax, a logo) in
# both layouts through the terminal's own Qt printing, to two PDF files a person can look at.
#   bash scripts/sample-receipts.sh [folder]     (default: build/sample-receipts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$build/sample-receipts}")
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tests_betting
QT_QPA_PLATFORM=offscreen KALVIO_SAMPLE_RECEIPTS_DIR="$out" \
  "$build/tests/betting/tests_betting" --gtest_filter='BetReceiptPdfTest.*' --gtest_brief=1
echo "$out/bet-receipt-till-roll.pdf"
echo "$out/bet-receipt-sheet.pdf"
