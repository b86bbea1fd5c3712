#!/usr/bin/env bash
# Renders every window with the demo server's data, offscreen, to one PNG per window in DIR for
# review (the shell suite's gallery test; CI runs it with the suite, into a folder that goes).
#   scripts/screens.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -eq 1 ]] || { echo "usage: scripts/screens.sh DIR" >&2; exit 2; }
mkdir -p "$1"
dir=$(cd "$1" && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cd "${KALVIO_BUILD_DIR:-$root/build}"
KALVIO_SCREENS_DIR=$dir QT_QPA_PLATFORM=offscreen LC_ALL=${LC_ALL:-C.UTF-8} \
  ./tests/shell/tests_shell --gtest_filter='ScreensTest.*'
ls "$dir"/*.png
