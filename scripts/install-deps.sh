#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the benchmarks and the demo need,
# and generates the locales the tests run under.
# Idempotent and quiet when everything is there. Works as root or through sudo.
#   --with-webengine   also install Qt WebEngine (the embedded browser; large)
#   --with-vnc         also install a VNC display server (to run the terminal without a display)
#   --with-tsan        also install clang 16, whose ThreadSanitizer follows the test servers' start
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libcurl4-openssl-dev libssl-dev ca-certificates openssl
  libsqlite3-dev sqlite3
  libzint-dev libzbar-dev poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb fonts-dejavu-core
  python3
  clang libclang-rt-14-dev
  locales
  cups cups-client printer-driver-cups-pdf
)
for option in "$@"; do
  case "$option" in
    --with-webengine) packages+=(qt6-webengine-dev libxcb1-dev) ;;
    --with-vnc) packages+=(tigervnc-standalone-server) ;;
    --with-tsan) packages+=(clang-16) ;;
    --with-packaging) packages+=(dpkg-dev fakeroot file lintian x11-utils sudo apt-utils gnupg) ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "Need root or sudo to run: $*" >&2
    exit 1
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The locales the tests also run under (tests/CMakeLists.txt): comma decimal separators, a
# day period of their own ("μ.μ.") and month names, beside C.UTF-8.
absent=()
for name in de_DE el_GR fr_FR tr_TR; do
  locale -a 2>/dev/null | grep -qixF "$name.utf8" || absent+=("$name")
done
if [[ ${#absent[@]} -gt 0 ]]; then
  echo "Generating locales: ${absent[*]}"
  for name in "${absent[@]}"; do
    if grep -qE "^#? *$name\.UTF-8 UTF-8\$" /etc/locale.gen 2>/dev/null; then
      as_root sed -i -E "s/^# *($name\.UTF-8 UTF-8)\$/\1/" /etc/locale.gen
    else
      echo "$name.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    fi
  done
  as_root locale-gen >/dev/null
fi
