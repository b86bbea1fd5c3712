#!/usr/bin/env bash
# The package as a shop's IT gets it, on this machine (as root: it installs and removes the
# package). Builds an older and a newer package, installs the older with apt-get, checks the
# installed programs and the terminal's logon dialog against the demo server, then lets the
# update check find the newer one on the demo server: refused with a bad signature, installed
# with a good one through the package's root helper. Checks that the documented sudoers line
# lets an agent's account run that helper and not apt-get; that the terminal goes on against
# version files a real server serves; that a version whose program exits at once, or hangs
# before the logon, is rolled back by the launcher; and that a machine reaches the newer
# version through apt from a published repository, which refuses one signed with another key.
# Removes the package at the end and checks only the configuration is left.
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
agent=kalvio-test-agent
pids=()
checks=0 failures=0
# A process and the processes it started (the launcher runs the terminal as its child).
kill_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
cleanup() {
  for pid in "${pids[@]}"; do kill_tree "$pid"; done
  wait 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kalvio >/dev/null 2>&1 || true
  rm -f /etc/sudoers.d/kalvio-test /etc/apt/sources.list.d/kalvio-stranger.list
  id "$agent" >/dev/null 2>&1 && userdel -r "$agent" >/dev/null 2>&1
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

# A package of another version made from a built one, whose terminal exits at once ("abort")
# or never reaches its logon ("hang"): a broken release as the launcher must meet it.
broken_package() { # built.deb version abort|hang out-folder
  local tree="$work/tree-$2" from
  from=$(dpkg-deb -f "$1" Version)
  rm -rf "$tree"
  dpkg-deb -R "$1" "$tree"
  sed -i "s/^Version: .*/Version: $2/" "$tree/DEBIAN/control"
  sed -i "s/\"$from\"/\"$2\"/g" "$tree/DEBIAN/postinst"
  rm -f "$tree/DEBIAN/md5sums"
  if [[ $3 == abort ]]; then
    printf '#!/bin/sh\necho "kalvio: a library is missing" >&2\nexit 127\n' >"$tree/usr/lib/kalvio/kalvio"
  else
    printf '#!/bin/sh\nexec sleep 3600\n' >"$tree/usr/lib/kalvio/kalvio"
  fi
  dpkg-deb --root-owner-group -Zxz -b "$tree" "$4/kalvio_$2_$(dpkg --print-architecture).deb" >/dev/null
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
start_demo_server() { # update-folder name; prints the port
  python3 "$root/tools/demo-server/demo_server.py" --port 0 --db "$work/$2.sqlite" --test-endpoints \
    --server-version "$newer" --update-folder "$1" >"$work/$2.out" 2>"$work/$2.log" &
  pids+=($!)
  local found=
  for _ in $(seq 1 100); do
    found=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$work/$2.out")
    [[ -n "$found" ]] && break
    sleep 0.1
  done
  [[ -n "$found" ]] || { cat "$work/$2.log" >&2; exit 1; }
  port=$found
}
start_demo_server "$work/updates" server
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
# Starts the terminal as a shop does (the launcher on the PATH) and waits until a window whose
# name holds the text shows; KALVIO_START_* in the environment reach the launcher.
terminal_shows() { # text [seconds]
  local seen=false launcher
  (cd / && HOME="$work/home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_STATE_HOME= \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb kalvio >>"$work/terminal.log" 2>&1) &
  launcher=$!
  pids+=($launcher)
  for _ in $(seq 1 $((${2:-60} * 5))); do
    if DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -qF -- "$1"; then
      seen=true
      sleep 2 # the launcher looks for the start's proof once a second
      break
    fi
    sleep 0.2
  done
  kill_tree "$launcher"
  wait "$launcher" 2>/dev/null || true
  $seen || { echo "-- no window \"$1\"; the terminal said:" >&2; tail -n 20 "$work/terminal.log" >&2; }
  $seen
}
logon=false
terminal_shows ", Ver. $older" && logon=true
check "the logon dialog shows (\", Ver. $older\" in its caption)" $logon
check "the settings store is the agent's own (XDG)" \
  test -f "$work/home/.config/kalvio/registry.sqlite"
check "nothing is written into the program's folder" \
  test -z "$(find /usr/lib/kalvio -newer "$old_deb" -type f)"

echo "== Update check: a package with a bad signature is refused"
sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/updates/kalvio.txt|" /etc/kalvio/update.ini
DEBIAN_FRONTEND=noninteractive dpkg-reconfigure kalvio
check "the update address reaches the package files" \
  grep -q "^UpdateURL=http://127.0.0.1:$port/" /usr/lib/kalvio/uninstall.ini
openssl pkeyutl -sign -rawin -inkey "$work/stranger.pem" -in "$new_deb" -out "$new_deb.sig"
run_update_check() { # report file; Pellam's exit code goes into the file .code
  local code=0
  (cd / && QT_QPA_PLATFORM=offscreen HOME="$work/home" /usr/lib/kalvio/Pellam/pellam) >"$1" 2>&1 ||
    code=$?
  echo "$code" >"$1.code"
  # Pellam starts the updater a second time without waiting for it.
  for _ in $(seq 1 300); do { pgrep -x Updater.exe || pgrep -x kalvio-update; } >/dev/null || break; sleep 0.2; done
}
run_update_check "$work/bad.log"
cat "$work/bad.log"
check "the badly signed package is refused" grep -q "was refused: nothing was installed" "$work/bad.log"
check "Pellam ends with \"refused\" (11)" test "$(cat "$work/bad.log.code")" = 11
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
check "Pellam ends with \"installed\" (10)" test "$(cat "$work/good.log.code")" = 10
arch=$(dpkg --print-architecture)
spool=/var/lib/kalvio/spool
check "the helper installed its own copy and keeps it in root's spool" \
  test -f "$spool/installed/kalvio_${newer}_$arch.deb" -a ! -e "$work/home/.cache/kalvio/updates/kalvio_${newer}_$arch.deb"
check "the spool is root's alone" test "$(stat -c %U:%a "$spool")" = root:700

echo "== The new version proves that it starts"
check "$newer is on trial after the upgrade" grep -q "^Version=$newer" /var/lib/kalvio/trial
check "the logon dialog of $newer shows" terminal_shows ", Ver. $newer"
check "reaching it ended the trial" test ! -e /var/lib/kalvio/trial

echo "== Version files as real servers serve them: the terminal goes on"
hex() { od -An -v -tx1 | tr -d ' \n'; }
utf16=$(printf '%s\r\n' "$newer" | iconv -f UTF-8 -t UTF-16 | hex)
for case in "$(printf '%s<br>' "$newer" | hex)" "$utf16&charset=utf-16" \
  "$(printf '%s\r\n' "$older" | hex)" "$(printf '4.9\r\n' | hex)"; do
  sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/test/bytes?hex=${case//&/\\&}|" \
    /var/lib/kalvio/uninstall.ini
  check "the terminal goes on to its logon with the version file ${case%%&*}" \
    terminal_shows ", Ver. $newer" 30
done
sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/updates/kalvio.txt|" /var/lib/kalvio/uninstall.ini

echo "== The agent's account may run the helper as root, and nothing else"
useradd --create-home "$agent"
# The line the README documents.
echo "$agent ALL=(root) NOPASSWD: /usr/lib/kalvio/install-update" >/etc/sudoers.d/kalvio-test
chmod 0440 /etc/sudoers.d/kalvio-test
as_agent() { (cd / && runuser -u "$agent" -- "$@") >>"$work/agent.log" 2>&1; }
exits_with() { # code command...
  local want=$1 code=0
  shift
  "$@" || code=$?
  [[ $code -eq $want ]]
}
check "the agent may run the helper through sudo" as_agent sudo -n -l /usr/lib/kalvio/install-update
check "the agent cannot run apt-get as root" bash -c "! runuser -u $agent -- sudo -n /usr/bin/apt-get --version >/dev/null 2>&1"
check "nor apt-get through env" bash -c "! runuser -u $agent -- sudo -n /usr/bin/env /usr/bin/apt-get --version >/dev/null 2>&1"
check "nor a shell" bash -c "! runuser -u $agent -- sudo -n /bin/sh -c true >/dev/null 2>&1"
check "the helper refuses a file that is no Kalvio package" \
  exits_with 3 as_agent sudo -n /usr/lib/kalvio/install-update /etc/shadow
cp "$new_deb" "/home/$agent/kalvio_${newer}.1_$arch.deb"
openssl pkeyutl -sign -rawin -inkey "$work/stranger.pem" -in "$new_deb" -out "/home/$agent/kalvio_${newer}.1_$arch.deb.sig"
check "the helper refuses a package signed with another key" \
  exits_with 3 as_agent sudo -n /usr/lib/kalvio/install-update "/home/$agent/kalvio_${newer}.1_$arch.deb"
check "the helper refuses to roll back a version that has started" \
  exits_with 4 as_agent sudo -n /usr/lib/kalvio/install-update --rollback "$newer"
check "the helper takes no apt-get options" \
  exits_with 2 as_agent sudo -n /usr/lib/kalvio/install-update -o APT::Get::AllowUnauthenticated=1
check "$newer is still installed" test "$(installed_version)" = "$newer"

echo "== A version whose program exits at once is rolled back"
aborts=$newer.1 hangs=$newer.2
broken_package "$new_deb" "$aborts" abort "$work/updates"
broken_package "$new_deb" "$hangs" hang "$work/updates"
for version in "$aborts" "$hangs"; do
  bash "$root/scripts/sign-package.sh" "$work/updates/kalvio_${version}_$arch.deb" "$test_key" >/dev/null
done
install_through_updater() { # version
  local code=0
  (cd / && QT_QPA_PLATFORM=offscreen HOME="$work/home" /usr/lib/kalvio/Updater.exe --install "$1" \
    --unattended) >"$work/update-$1.log" 2>&1 || code=$?
  [[ $code -eq 10 ]] || cat "$work/update-$1.log" >&2
  [[ $code -eq 10 ]]
}
check "$aborts is installed through the updater" install_through_updater "$aborts"
check "the helper keeps $newer as the last good package" \
  test -f "$spool/previous/kalvio_${newer}_$arch.deb"
export KALVIO_START_TRIES=2 KALVIO_START_SECONDS=10
check "after its tries the terminal starts on $newer and says $aborts was rolled back" \
  terminal_shows "\"Kalvio\": (" 60
check "$newer is installed again" test "$(installed_version)" = "$newer"
check "the rollback is logged with both versions" \
  grep -q "rolled back Kalvio $aborts to $newer" /var/log/kalvio-update.log
check "it is told once: the next start goes to the logon" terminal_shows ", Ver. $newer"
check "the update check offers $aborts no more" bash -c \
  "grep -q '^Version=$aborts' /usr/lib/kalvio/rolled-back.ini"
sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/test/bytes?hex=$(printf '%s\r\n' "$aborts" | hex)|" \
  /var/lib/kalvio/uninstall.ini
code=0
(cd / && QT_QPA_PLATFORM=offscreen HOME="$work/home" /usr/lib/kalvio/Updater.exe --unattended) \
  >"$work/offered-again.log" 2>&1 || code=$?
check "asked again, the updater finds nothing to do" test "$code" = 0
sed -i "s|^UpdateURL=.*|UpdateURL=http://127.0.0.1:$port/updates/kalvio.txt|" /var/lib/kalvio/uninstall.ini

echo "== A version that hangs before its logon is rolled back"
check "$hangs is installed through the updater" install_through_updater "$hangs"
KALVIO_START_SECONDS=5
check "after its tries the terminal starts on $newer and says $hangs was rolled back" \
  terminal_shows "\"Kalvio\": (" 60
check "$newer is installed again" test "$(installed_version)" = "$newer"
check "the rollback is logged with both versions" \
  grep -q "rolled back Kalvio $hangs to $newer" /var/log/kalvio-update.log
unset KALVIO_START_TRIES KALVIO_START_SECONDS

echo "== Updates through apt from a published repository"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kalvio >/dev/null 2>&1
mkdir -p "$work/repo"
cp "$old_deb" "$new_deb" "$work/repo/"
bash "$root/scripts/publish-updates.sh" "$work/repo" 2>/dev/null
check "the repository is signed" test -s "$work/repo/InRelease" -a -s "$work/repo/Release.gpg"
start_demo_server "$work/repo" repo
repo_port=$port
apt_install "$old_deb"
sed -i "s/^SCRIPT_HOST_NAME=.*/SCRIPT_HOST_NAME=127.0.0.1:$repo_port/" /etc/kalvio/MerrowParams.ini
sed -i "s|^AptRepository=.*|AptRepository=http://127.0.0.1:$repo_port/updates/|" /etc/kalvio/update.ini
DEBIAN_FRONTEND=noninteractive dpkg-reconfigure kalvio
check "the package writes the repository's source, trusting only its key" grep -qx \
  "deb \[signed-by=/usr/share/keyrings/kalvio-archive-keyring.gpg\] http://127.0.0.1:$repo_port/updates/ ./" \
  /etc/apt/sources.list.d/kalvio.list
apt_update() { # sources file; only that source is read again
  apt-get update -o Dir::Etc::sourcelist="$1" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0 >"$work/apt-update.log" 2>&1 &&
    ! grep -q "^[WE]:" "$work/apt-update.log" || { cat "$work/apt-update.log" >&2; return 1; }
}
check "apt-get update reads the repository" apt_update /etc/apt/sources.list.d/kalvio.list
check "apt-get install kalvio reaches $newer" apt_install kalvio
check "$newer is installed through apt" test "$(installed_version)" = "$newer"
check "a version that came through apt is on trial too" grep -q "^Previous=$older" /var/lib/kalvio/trial

# Another version than the rolled back ones: each agent hears of a version's rollback once.
broken=$newer.3
broken_package "$new_deb" "$broken" abort "$work/repo"
bash "$root/scripts/publish-updates.sh" "$work/repo" 2>/dev/null
check "apt-get update reads the new index" apt_update /etc/apt/sources.list.d/kalvio.list
check "the broken $broken arrives through apt" apt_install kalvio
export KALVIO_START_TRIES=2 KALVIO_START_SECONDS=10
check "it is rolled back from the repository, which still holds $newer" \
  terminal_shows "\"Kalvio\": (" 60
check "that rollback is logged with both versions" \
  grep -q "rolled back Kalvio $broken to $newer" /var/log/kalvio-update.log
unset KALVIO_START_TRIES KALVIO_START_SECONDS
check "$newer is installed again" test "$(installed_version)" = "$newer"
check "IT goes back by naming the version" apt_install --allow-downgrades "kalvio=$older"
check "$older is installed" test "$(installed_version)" = "$older"

echo "== A repository signed with another key is refused"
export GNUPGHOME=$work/stranger-gnupg
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
  --quick-gen-key "Stranger <stranger@example.org>" ed25519 sign never 2>/dev/null
gpg --batch --armor --export-secret-keys >"$work/stranger.asc"
unset GNUPGHOME
mkdir -p "$work/stranger-repo"
cp "$new_deb" "$work/stranger-repo/"
bash "$root/scripts/publish-updates.sh" --key "$work/stranger.asc" "$work/stranger-repo" 2>/dev/null
start_demo_server "$work/stranger-repo" stranger
echo "deb [signed-by=/usr/share/keyrings/kalvio-archive-keyring.gpg] http://127.0.0.1:$port/updates/ ./" \
  >/etc/apt/sources.list.d/kalvio-stranger.list
apt-get update -o Dir::Etc::sourcelist=/etc/apt/sources.list.d/kalvio-stranger.list \
  -o Dir::Etc::sourceparts=- -o APT::Get::List-Cleanup=0 >"$work/stranger-update.log" 2>&1 || true
check "apt-get update refuses it, and says why" grep -qE "NO_PUBKEY|not signed" "$work/stranger-update.log"
check "apt knows no package from it" bash -c "! apt-cache policy kalvio | grep -qF '127.0.0.1:$port'"
rm -f /etc/apt/sources.list.d/kalvio-stranger.list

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
