#!/usr/bin/env bash
# Installs what is missing, builds, and runs the terminal against the demo server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
echo "The terminal program (kalvio) is not built yet: only the libraries and their tests exist."
echo "Run 'bash scripts/test.sh' to build and test them."
