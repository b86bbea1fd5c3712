#!/bin/sh
# Starts the terminal in its own folder, where it finds its configuration, pictures and
# package files.
#
# A version just installed (an update through the updater or through apt) is on trial until
# it proves that it starts, as a new kernel is under boot counting: each start must reach the
# logon dialog (the terminal then makes the file named by KALVIO_START_MARK) within
# KALVIO_START_SECONDS. A start that ends or hangs before that counts down one of
# KALVIO_START_TRIES tries; when none is left, the package's root helper puts back the version
# before it, and the terminal starts on that one and tells the agent once.
set -u
folder=/usr/lib/kalvio
helper=$folder/install-update
state=/var/lib/kalvio
tries=${KALVIO_START_TRIES:-3}
seconds=${KALVIO_START_SECONDS:-120}
own=${XDG_STATE_HOME:-${HOME:-/nonexistent}/.local/state}/kalvio
cd "$folder" || exit 1

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$helper" "$@"; else sudo -n "$helper" "$@"; fi
}
value() { sed -n "s/^$1=//p" "$2" 2>/dev/null | tr -d '\r' | head -n 1; }

# A rollback is told once to each agent.
rolled=$(value Version "$state/rolled-back.ini")
if [ -n "$rolled" ] && mkdir -p "$own" 2>/dev/null && [ ! -e "$own/told-rollback-$rolled" ]; then
  KALVIO_NOTICE="Kalvio $rolled did not start and was rolled back to $(value Previous \
"$state/rolled-back.ini"). The update to $rolled will not be offered again."
  export KALVIO_NOTICE
  : >"$own/told-rollback-$rolled"
fi

# Asked only what it is, the program starts no terminal: no start to count.
for argument in "$@"; do
  case "$argument" in -h|--help|-v|--version) exec "$folder/kalvio" "$@" ;; esac
done

version=$(value Version "$state/trial")
if [ -z "$version" ] || [ "$version" != "$(dpkg-query -W -f='${Version}' kalvio 2>/dev/null)" ] ||
  ! mkdir -p "$own" 2>/dev/null; then
  exec "$folder/kalvio" "$@"
fi

counted="$own/failed-starts-$version"
mark="$own/started-$$"
trap 'rm -f "$mark"' EXIT
trap 'kill "$pid" 2>/dev/null; exit 143' TERM INT HUP
pid=
while :; do
  rm -f "$mark"
  KALVIO_START_MARK=$mark "$folder/kalvio" "$@" &
  pid=$!
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ ! -e "$mark" ] && [ "$waited" -lt "$seconds" ]; do
    sleep 1
    waited=$((waited + 1))
  done
  if [ -e "$mark" ]; then
    rm -f "$mark" "$counted"
    as_root --good "$version" >/dev/null 2>&1 || true
    # The terminal runs on; a signal to the launcher goes on to it.
    wait "$pid"
    exit $?
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  failed=$(($(cat "$counted" 2>/dev/null || echo 0) + 1))
  echo "$failed" >"$counted"
  echo "kalvio: Kalvio $version did not reach its logon dialog ($failed of $tries tries)" >&2
  if [ "$failed" -ge "$tries" ]; then
    rm -f "$counted"
    as_root --rollback "$version" >&2 || exit 1
    exec /usr/bin/kalvio "$@"
  fi
done
