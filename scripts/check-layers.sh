#!/usr/bin/env bash
# Holds the line between the windows and the logic below them: no file of a logic library
# includes a widget header of Qt or a header of the window layer. (That no logic library links
# Qt6::Widgets or a window library is checked by CMake when the build is configured.)
#   bash scripts/check-layers.sh      exit code 0 when the line holds; each crossing is listed
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders of the logic libraries; their windows/ (and the platform's widgets/) are above.
logic=(platform foundation comms ledger settings events journal printing betting fixtures
       accounts shift)
# Headers only a window may include: the window layer's folders.
window_headers='"(platform/widgets|controls|shell|updater|[a-z]+/windows)/'

qt_include=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null ||
             echo /usr/include/x86_64-linux-gnu/qt6)
widget_classes=$( (ls "$qt_include/QtWidgets"; printf '%s\n' QAbstractPrintDialog QPageSetupDialog \
                    QPrintDialog QPrintPreviewDialog QPrintPreviewWidget) |
                  grep -E '^Q[A-Z][A-Za-z]*$' | sort -u | paste -sd'|')
widget_headers="<(QtWidgets/?[A-Za-z]*|(QtPrintSupport/)?($widget_classes))>"

status=0
for folder in "${logic[@]}"; do
  # Only the folder's own files: its windows/ or widgets/ subfolder is the window layer.
  while IFS= read -r -d '' file; do
    while IFS= read -r hit; do
      echo "$file: $hit"
      status=1
    done < <(grep -nE "^\s*#\s*include\s*($widget_headers|$window_headers)" "$file" || true)
  done < <(find "$folder" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
done
if [ "$status" -ne 0 ]; then
  echo "check-layers: a logic library includes widgets or windows (above)" >&2
else
  echo "check-layers: no logic library includes widgets or windows"
fi
exit "$status"
