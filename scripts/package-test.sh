#!/usr/bin/env bash
# The package as a shop's IT gets it, on this machine (as root: it installs and removes the
# package). Builds an older and a newer package, installs the older with apt-get, checks the
# installed programs and the terminal's logon dialog against the demo server, then lets the
# update check find the newer one on the demo server: refused with a bad signature, installed
# with a good one. Removes the package at the end and checks only the configuration is left.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $(id -u) -ne 0 ]]; then
  echo "package test: skipped, it installs a package and needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' kalvio 2>/dev/null | grep -q "ok installed"; then
  echo "package test: kalvio is installed on this machine already; not touching it" >&2
  exit 1
fi
older=$(sed -n 's/^project(Kalvio VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
newer=$(awk -F. '{printf "%s.%02d", $1, $2 + 1}' <<<"$older")
work=$(mktemp -d "${TMPDIR:-/tmp}/kalvio-package.XXXXXX")
pids=()
checks=0 failures=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kalvio >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

check() { # description, command...
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}
installed_version() { dpkg-query -W -f='${Version}' kalvio 2>/dev/null; }
apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Options::=--force-confold "$@" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; return 1; }
}

echo "== Packages $older and $newer"
bash "$root/scripts/package.sh" --version "$newer" --out "$work/updates" | tail -n 1
bash "$root/scripts/package.sh" --out "$work/older" | tail -n 1
old_deb="$work/older/kalvio_${older}_$(dpkg --print-architecture).deb"
new_deb="$work/updates/kalvio_${newer}_$(dpkg --print-architecture).deb"
test_key="$root/packaging/test-keys/TEST-ONLY-update-signing-key.pem"
openssl genpkey -algorithm ed25519 -out "$work/stranger.pem" 2>/dev/null

echo "== lintian"
lintian --fail-on error "$old_deb" | tee "$work/lintian.log" || true
check "lintian reports no errors" bash -c "! grep -q '^E: ' '$work/lintian.log'"

echo "== Install $older"
apt_install "$old_deb"
check "kalvio $older installed" test "$(installed_version)" = "$older"
check "kalvio --version on the PATH" test "$(kalvio --version)" = "kalvio $older"
check "pellam --version in its package folder" \
  test "$(/usr/lib/kalvio/Pellam/pellam --version)" = "pellam $older"
check "the updater answers --version" \
  test "$(/usr/lib/kalvio/Updater.exe --version)" = "kalvio-update $older"
check "the package files name $older" grep -q "^AppVersion=$older" /usr/lib/kalvio/uninstall.ini \
  /usr/lib/kalvio/Pellam/uninstall.ini

echo "== Demo server"
python3 "$root/tools/demo-server/demo_server.py" --port 0 --db "$work/demo.sqlite" \
  --server-version "$newer" --update-folder "$work/updates" >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$work/server.out")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { cat "$work/server.log" >&2; exit 1; }
sed -i "s/^SCRIPT_HOST_NAME=.*/SCRIPT_HOST_NAME=127.0.0.1:$port/" /etc/kalvio/MerrowParams.ini

echo "== The installed terminal up to its logon dialog"
display=
for n in $(seq 40 99); do
  [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]] && { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
mkdir -p "$work/home"
(cd / && HOME="$work/home" XDG_CONFIG_HOME= XDG_DATA_HOME= DISPLAY="$display" \
  QT_QPA_PLATFORM=xcb kalvio >"$work/terminal.log" 2>&1) &
terminal=$!
pids+=($terminal)
logon=false
for _ in $(seq 1 300); do
  if DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -qF ", Ver. $older"; then
    logon=true
    break
  fi
  sleep 0.2
done
check "the logon dialog shows (\", Ver. $older\" in its caption)" $logon
check "the settings store is the agent's own (XDG)" \
  test -f "$work/home/.config/kalvio/registry.sqlite"
check "nothing is written into the program's folder" \
  test -z "$(find /usr/lib/kalvio -newer "$old_deb" -type f)"
kill "$terminal" 2>/dev/null || true
wait "$terminal" 2>/dev/null || true
$logon || cat "$work/terminal.log" >&2

echo "== Update check: a package with a bad signature is refused"
sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/updates/kalvio.txt|" /etc/kalvio/update.ini
DEBIAN_FRONTEND=noninteractive dpkg-reconfigure kalvio
check "the update address reaches the package files" \
  grep -q "^UpdateURL=http://127.0.0.1:$port/" /usr/lib/kalvio/uninstall.ini
openssl pkeyutl -sign -rawin -inkey "$work/stranger.pem" -in "$new_deb" -out "$new_deb.sig"
run_update_check() {
  (cd / && QT_QPA_PLATFORM=offscreen HOME="$work/home" /usr/lib/kalvio/Pellam/pellam) >"$1" 2>&1
  # Pellam starts the updater a second time without waiting for it.
  for _ in $(seq 1 300); do { pgrep -x Updater.exe || pgrep -x kalvio-update; } >/dev/null || break; sleep 0.2; done
}
run_update_check "$work/bad.log"
cat "$work/bad.log"
check "the badly signed package is refused" grep -q "was refused: nothing was installed" "$work/bad.log"
check "$older stays installed" test "$(installed_version)" = "$older"

echo "== Update check: the signed package is installed"
bash "$root/scripts/sign-package.sh" "$new_deb" "$test_key" >/dev/null
run_update_check "$work/good.log"
cat "$work/good.log"
check "$newer is installed" test "$(installed_version)" = "$newer"
check "kalvio --version says $newer" test "$(kalvio --version)" = "kalvio $newer"
check "the package files name $newer" grep -q "^AppVersion=$newer" /usr/lib/kalvio/uninstall.ini
check "the shop's configuration survived the upgrade" \
  grep -q "^SCRIPT_HOST_NAME=127.0.0.1:$port" /etc/kalvio/MerrowParams.ini

echo "== Remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kalvio >"$work/apt.log" 2>&1
check "removed, configuration kept" \
  test "$(dpkg-query -W -f='${Status}' kalvio)" = "deinstall ok config-files"
left=$(find /usr/lib/kalvio /usr/share/kalvio /var/lib/kalvio /usr/bin/kalvio \
  /usr/share/applications/kalvio.desktop /usr/share/doc/kalvio 2>/dev/null || true)
check "nothing left but the configuration files" test -z "$left"
check "the configuration files are left" \
  test -f /etc/kalvio/Kalvio40.ini -a -f /etc/kalvio/MerrowParams.ini -a -f /etc/kalvio/update.ini
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kalvio >/dev/null 2>&1
check "purged, the configuration goes too" test ! -e /etc/kalvio

echo "$((checks - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]
