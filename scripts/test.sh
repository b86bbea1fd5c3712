#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite. Fails when any test fails.
# The suites that read or write numbers and dates run under C.UTF-8 and again under de_DE,
# el_GR, fr_FR and tr_TR (install-deps.sh generates them); `ctest -LE locale` leaves those out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
# The real print queue (cups-pdf) for the printer-state test; skipped when not root.
bash "$root/scripts/start-cups.sh"
cd "${KALVIO_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
