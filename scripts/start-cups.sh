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
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
for attempt in 1 2; do
  running && break
  # A scheduler that is still going away is not one to wait for: start a fresh one.
  pgrep -x cupsd >/dev/null && [[ $attempt -eq 1 ]] && sleep 1 && running && break
  pgrep -x cupsd >/dev/null || /usr/sbin/cupsd
  for _ in $(seq 1 50); do
    running && break
    sleep 0.2
  done
done
running || { echo "start-cups.sh: the CUPS scheduler did not start" >&2; exit 1; }
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  # lpadmin warns that printer drivers are deprecated: true, and nothing to act on here.
  /usr/sbin/lpadmin -p "$queue" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    2>/dev/null
fi
# Poppler's PostScript loses the fonts' text: a PDF the queue writes could not be searched.
/usr/sbin/lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
/usr/sbin/cupsenable "$queue"
/usr/sbin/cupsaccept "$queue"
