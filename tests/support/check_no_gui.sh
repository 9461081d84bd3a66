#!/usr/bin/env bash
# Fails when the given program needs a GUI library: the link core must work without a display.
set -euo pipefail
needed=$(readelf -d "$1" | awk '/NEEDED/ {print $NF}')
gui=$(echo "$needed" | grep -E 'Qt6(Widgets|Gui|PrintSupport)|QCustomPlot' || true)
if [ -n "$gui" ]; then
  echo "$1 needs GUI libraries: $gui"
  exit 1
fi
echo "$1 needs no GUI library:" $needed
