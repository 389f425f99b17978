#!/usr/bin/env bash
# Runs a Windows test program under Wine with the screen set to DPI dots per inch:
#
#   run_at_dpi.sh PREFIX DPI WINE_RUN PROGRAM [ARGUMENTS...]
#
# in a Wine prefix of its own for that dpi (WINE_RUN, cmake/wine-run.sh, makes it on first use
# and keeps it), whose registry says the dpi (HKCU\Control Panel\Desktop\LogPixels), which
# Wine reads as each program starts; on a virtual X screen of its own (Xvfb) as large as a
# monitor of that dpi is (1280 x 1024 at 96 dpi, scaled), so that the window, scaled with it,
# lies wholly on the screen, where the tests read its pixels. The prefix's Wine server and
# the screen are stopped at the end: the stage's own server serves the stage's prefix alone.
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
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "run_at_dpi.sh: $*" >&2
  exit 1
}

# The screen, on the first free display number, which Xvfb writes once it serves it.
: >"$work/display-number"
Xvfb -displayfd 3 -screen 0 "$((1280 * dpi / 96))x$((1024 * dpi / 96))x24" -nolisten tcp \
  3>"$work/display-number" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 30))
while ! grep -q '^[0-9]' "$work/display-number"; do
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  ((SECONDS < deadline)) || fail "Xvfb did not report its display number within 30 s"
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display-number")"
unset WAYLAND_DISPLAY XAUTHORITY

"$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >"$work/reg.log" 2>&1 || { cat "$work/reg.log" >&2; fail "could not set the dpi"; }
"$wine_run" "$prefix" "$@"
