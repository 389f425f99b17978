#!/usr/bin/env bash
# Runs a Windows test program under Wine with the screen set to DPI dots per inch:
#
#   run_at_dpi.sh PREFIX DPI WINE_RUN PROGRAM [ARGUMENTS...]
#
# in a Wine prefix of its own for that dpi (WINE_RUN, cmake/wine-run.sh, makes it on first use
# and keeps it), whose registry says the dpi (HKCU\Control Panel\Desktop\LogPixels), which
# Wine reads as each program starts. The prefix's Wine server is stopped at the end: the
# stage's own server, kept up all stage long, serves the stage's prefix alone.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 PREFIX DPI WINE_RUN PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

prefix=$1
dpi=$2
wine_run=$3
shift 3

export WINEPREFIX=$prefix
stop_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap stop_server EXIT

log=$(mktemp)
"$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; echo "run_at_dpi.sh: could not set the dpi" >&2; exit 1; }
rm -f "$log"
"$wine_run" "$prefix" "$@"
