#!/usr/bin/env bash
# Builds the Debian package kalvio_<version>_<arch>.deb into the build folder (or --out DIR):
# installs what it needs, builds the three programs and packs them with cpack.
#
#   bash scripts/package.sh [--version 4.12] [--key vendor-update-key.pub.pem] [--out DIR]
#
# --version  the version of the programs and the package (default: the project's)
# --key      the public key whose signatures the package's updater accepts (default: the test
#            key of packaging/test-keys, for the demo and the tests only)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_BUILD_DIR:-$root/build}
version= key= out=
while [[ $# -gt 0 ]]; do
  case "$1" in
    --version) version=$2; shift 2 ;;
    --key) key=$(realpath "$2"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "package.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
out=$(realpath -m "${out:-$build}")

# With Qt WebEngine, so the package carries the embedded browser's module.
bash "$root/scripts/install-deps.sh" --with-packaging --with-webengine

# Without --version or --key the cache goes back to the project's own, so that a package
# of another version never leaves its number in the build folder.
options=(-UKALVIO_VERSION -UKALVIO_UPDATE_PUBLIC_KEY)
[[ -n "$version" ]] && options+=("-DKALVIO_VERSION=$version")
[[ -n "$key" ]] && options+=("-DKALVIO_UPDATE_PUBLIC_KEY=$key")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" --parallel "${KALVIO_BUILD_JOBS:-4}" --target kalvio pellam kalvio-update kalvio-browser

# Depends from the libraries the programs link, as dpkg-shlibdeps finds them; the browser
# program only recommends Qt WebEngine: without it the terminal shows the pages' addresses.
programs=("$build/shell/kalvio" "$build/updater/pellam" "$build/updater/kalvio-update")
browser="$build/shell/plugins/kalvio-browser"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/debian"
touch "$scratch/debian/control"
(cd "$scratch" && dpkg-shlibdeps -O "${programs[@]/#/-e}" -dRecommends "-e$browser") \
  >"$scratch/substvars" 2>"$scratch/shlibdeps.log" || { cat "$scratch/shlibdeps.log" >&2; exit 1; }
depends=$(sed -n 's/^shlibs:Depends=//p' "$scratch/substvars")
# libcurl is loaded at the first request, not linked, so dpkg-shlibdeps cannot see it; the
# version is the first with the protocol list the requests are held to.
depends="$depends, libcurl4 (>= 7.85.0)"
recommends=$(sed -n 's/^shlibs:Recommends=//p' "$scratch/substvars")

mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" \
  -D "CPACK_DEBIAN_PACKAGE_DEPENDS=$depends" -D "CPACK_DEBIAN_PACKAGE_RECOMMENDS=$recommends" \
  >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
package=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$scratch/cpack.log")
echo "Package: $package"
if grep -q TEST-ONLY "$build/CMakeCache.txt"; then
  echo "Note: this package trusts updates signed with the published TEST key" \
       "(packaging/test-keys); build a shop's package with --key." >&2
fi
