#!/bin/sh
# Starts the terminal in its own folder, where it finds its configuration, pictures and
# package files.
cd /usr/lib/kalvio || exit 1
exec /usr/lib/kalvio/kalvio "$@"
