#!/usr/bin/env bash
# Signs a package for the updater: an Ed25519 signature of the whole file, beside it as
# <package>.sig, which the update server offers with the package.
#
#   bash scripts/sign-package.sh kalvio_4.12_amd64.deb signing-key.pem
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: sign-package.sh PACKAGE.deb PRIVATE-KEY.pem" >&2
  exit 2
fi
openssl pkeyutl -sign -rawin -inkey "$2" -in "$1" -out "$1.sig"
echo "Signed: $1.sig"
