#!/usr/bin/env bash
# Runs a window test on a virtual X display of the given size with the openbox window manager, at the
# given scaling: run_under_openbox.sh WIDTHxHEIGHT SCALE TEST [ARGS...]. Exit status 77 (a skip to
# CTest) with the reason when Xvfb or openbox is not installed.
set -euo pipefail

size=$1
scale=$2
shift 2
for tool in xvfb-run Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

# openbox takes the display first; the test waits for its frames (a bounded wait of its own).
exec xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  window_manager=$!
  status=0
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$0" "$@" || status=$?
  kill "$window_manager" 2>/dev/null || true
  exit "$status"' "$scale" "$@"
