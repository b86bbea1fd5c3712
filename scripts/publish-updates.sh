#!/usr/bin/env bash
# Makes a folder of Kalvio packages a signed apt repository, which the demo server (its
# --update-folder) or any web server can serve: Packages, Release and InRelease (with
# Release.gpg for older clients) beside the packages, a "flat" repository that a shop's
# machines name as
#
#   deb [signed-by=/usr/share/keyrings/kalvio-archive-keyring.gpg] http://HOST/PATH/ ./
#
# (the package writes that line itself when /etc/kalvio/update.ini names AptRepository).
# Keep the previous version's package in the folder: it is how a machine goes back.
#
#   bash scripts/publish-updates.sh [--key ARCHIVE-SIGNING-KEY.asc] DIR
#
# --key  the repository's OpenPGP secret key (default: the published test key of
#        packaging/test-keys, for the demo and the tests only)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
key=$root/packaging/test-keys/TEST-ONLY-archive-signing-key.asc
dir=
while [[ $# -gt 0 ]]; do
  case "$1" in
    --key) key=$(realpath "$2"); shift 2 ;;
    -*) echo "publish-updates.sh: unknown option $1" >&2; exit 2 ;;
    *) [[ -z "$dir" ]] || { echo "publish-updates.sh: one folder only" >&2; exit 2; }
       dir=$1; shift ;;
  esac
done
[[ -n "$dir" && -d "$dir" ]] || { echo "usage: publish-updates.sh [--key KEY.asc] DIR" >&2; exit 2; }
for tool in apt-ftparchive gpg; do
  command -v "$tool" >/dev/null ||
    { echo "publish-updates.sh: $tool is missing (apt-get install apt-utils gnupg)" >&2; exit 1; }
done
compgen -G "$dir/*.deb" >/dev/null || { echo "publish-updates.sh: no package in $dir" >&2; exit 1; }

cd "$dir"
rm -f Packages Packages.gz Release Release.gpg InRelease
apt-ftparchive packages . >Packages 2>/dev/null
gzip -9nk Packages
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
apt-ftparchive -o APT::FTPArchive::Release::Origin=Kalvio \
  -o APT::FTPArchive::Release::Label=Kalvio \
  -o APT::FTPArchive::Release::Suite=stable \
  -o APT::FTPArchive::Release::Architectures="$(dpkg --print-architecture)" \
  release . >"$scratch/Release"
mv "$scratch/Release" Release

# A keyring of its own, so that no key of the caller's is used or changed.
export GNUPGHOME=$scratch/gnupg
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --import "$key"
signing=(gpg --batch --quiet --yes --pinentry-mode loopback --passphrase '')
"${signing[@]}" --clearsign --output InRelease Release
"${signing[@]}" --armor --detach-sign --output Release.gpg Release
echo "Published: $(grep -c '^Package:' Packages) package(s) in $(pwd)"
if [[ "$key" == *TEST-ONLY* ]]; then
  echo "Note: signed with the published TEST key (packaging/test-keys); a shop's repository" \
       "is signed with --key." >&2
fi
