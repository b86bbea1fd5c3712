#!/usr/bin/env bash
# Prints every receipt and list (bet receipt with 20 and with 10 selections, generated bet,
# deposit, new account, account report, fixture list, outright list) with the longest names
# the server sends, on an 80 mm roll, a 58 mm roll and A4, through the terminal's own Qt
# printing: one PDF each, and a PNG of every page, in one folder to look through.
#   bash scripts/sample-receipts.sh [folder]     (default: build/sample-receipts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$build/sample-receipts}")
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tests_accounts
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen KALVIO_SAMPLE_RECEIPTS_DIR="$out" \
  "$build/tests/accounts/tests_accounts" --gtest_filter='PaperFitTest.Gallery' --gtest_brief=1
for pdf in "$out"/*.pdf; do
  # 100 dots per inch: a page as a reader would see it on screen.
  pdftoppm -r 100 -png "$pdf" "${pdf%.pdf}"
done
ls "$out"
