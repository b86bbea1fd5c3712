#!/usr/bin/env bash
# Installs what is missing, builds the terminal and runs it against the demo betting server.
#
# The server listens on 127.0.0.1 with a database of its own; the terminal runs from a folder
# of its own (the sample configuration pointed at the server, the program and its button
# pictures) with a settings store of its own, so nothing of the user's is touched. Without a
# display the terminal is shown on a VNC display that accepts connections from this machine
# only. Everything is stopped and removed when the terminal ends.
#   KALVIO_VNC_PORT   VNC port when there is no display (default 5900)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALVIO_BUILD_DIR:-$root/build}
headless=false
[[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && headless=true

# The main page, the ledger and the withdrawals are web pages: the embedded browser shows them.
if $headless; then
  bash "$root/scripts/install-deps.sh" --with-webengine --with-vnc
else
  bash "$root/scripts/install-deps.sh" --with-webengine
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target kalvio kalvio-browser

work=$(mktemp -d "${TMPDIR:-/tmp}/kalvio-demo.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The demo server on a free loopback port; its first line of output names the port.
python3 "$root/tools/demo-server/demo_server.py" --port 0 --db "$work/demo.sqlite" \
  >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$work/server.out")
  [[ -n "$port" ]] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "The demo server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

# The terminal's folder: configuration, program, pictures and its package file.
terminal="$work/terminal"
mkdir -p "$terminal"
cp "$root/config/Kalvio40.ini" "$terminal/"
sed "s/^SCRIPT_HOST_NAME=.*/SCRIPT_HOST_NAME=127.0.0.1:$port/" "$root/config/MerrowParams.ini" \
  >"$terminal/MerrowParams.ini"
cp "$build/shell/kalvio" "$build/shell/BtnBlank1.jpg" "$build/shell/BtnBlank2.jpg" "$terminal/"
cp -r "$build/shell/plugins" "$terminal/"
version=$("$terminal/kalvio" --version | awk '{print $2}')
printf 'AppName=Kalvio\r\nAppVersion=%s\r\nUpdateURL=http://127.0.0.1:%s/updates/kalvio.txt\r\n' \
  "$version" "$port" >"$terminal/uninstall.ini"
export KALVIO_SETTINGS_STORE="$work/registry.sqlite"

echo "Demo server:    http://127.0.0.1:$port (log: $work/server.log)"
echo "Terminal:       $terminal/kalvio"
echo "Log on as:      user name demo, password demo1234 (or maria / maria5678)"

if ! $headless; then
  "$terminal/kalvio"
  exit 0
fi

# No display: a VNC display server that takes connections from this machine only.
vnc_port=${KALVIO_VNC_PORT:-5900}
display=
for n in $(seq 20 99); do
  if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then
    display=":$n"
    break
  fi
done
[[ -n "$display" ]] || { echo "No free X display number." >&2; exit 1; }
Xvnc "$display" -rfbport "$vnc_port" -localhost -SecurityTypes None -geometry 1280x800 \
  -depth 24 -AlwaysShared >"$work/vnc.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break
  kill -0 "${pids[1]}" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -e "/tmp/.X11-unix/X${display#:}" ]]; then
  echo "The VNC display did not start:" >&2
  cat "$work/vnc.log" >&2
  exit 1
fi
echo "No display here: the terminal is on VNC at 127.0.0.1:$vnc_port (this machine only)."
echo "  Look at it with:  vncviewer 127.0.0.1::$vnc_port"
echo "  From another machine:  ssh -L $vnc_port:127.0.0.1:$vnc_port <this host>, then"
echo "                         vncviewer 127.0.0.1::$vnc_port there."
echo "Close the terminal (its Close button) to stop everything."
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$terminal/kalvio"
