#!/usr/bin/env bash
# Starts the CUPS scheduler (when it is not running) and adds the "KalvioPDF" queue, a cups-pdf
# printer that writes each job as a PDF into /var/spool/cups-pdf/ANONYMOUS or the user's PDF
# folder. Needs root; without it, says so and exits 0 so the tests that need the queue skip.
# Idempotent and quiet.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
  echo "start-cups.sh: not root, the real print queue is not set up (its tests skip)" >&2
  exit 0
fi
queue=KalvioPDF
if ! pgrep -x cupsd >/dev/null; then
  /usr/sbin/cupsd
fi
for _ in $(seq 1 50); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.2
done
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  # lpadmin warns that printer drivers are deprecated: true, and nothing to act on here.
  /usr/sbin/lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    2>/dev/null
fi
/usr/sbin/cupsenable "$queue"
/usr/sbin/cupsaccept "$queue"
