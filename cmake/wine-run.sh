#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in the build's own Wine prefix:
#
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
#
# CTest and gtest_discover_tests start every test program through it (the toolchain file makes
# it the cross-compiling emulator), so the tests never touch ~/.wine and run the same way from
# scripts/windows-tests.sh and from a plain `ctest --test-dir build-windows`.
#
# The prefix is made on first use (about 10 s) and kept. Then, unless a Wine server already
# serves it, a persistent one is started together with Wine's background services, their
# output sent nowhere: started by the test program itself, they would inherit its output and
# CTest would wait for them to let go of it. The server stays up TESSIVO_WINE_LINGER seconds
# (30 unless set; empty: until `wineserver -k`) after the last Windows program ends.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

export WINEPREFIX=$1
shift
export WINEARCH=win64
# Quiet, and nothing Wine would add to a desktop: no menu entries or file associations
# (winemenubuilder), no offer to download Mono or Gecko, which the program never uses.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

readonly READY="$WINEPREFIX/.tessivo-prefix-ready"

make_prefix() {
  rm -rf "$WINEPREFIX"
  wine wineboot --init
  # The user's folders (Documents, Desktop, ...) stay inside the prefix: Wine links them to
  # the home folder.
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
  # Windows are not handed to an X window manager: there is none on the test screen, and
  # without this every DestroyWindow of a top-level window waits 2 s for one to answer.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
  wineserver -w
  touch "$READY"
}

if [ ! -e "$READY" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Two test programs started at once make it once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$READY" ]; then
    echo "wine-run.sh: making the Wine prefix $WINEPREFIX" >&2
    make_prefix </dev/null >"$WINEPREFIX.log" 2>&1 ||
      { cat "$WINEPREFIX.log" >&2; echo "wine-run.sh: could not make the Wine prefix" >&2; exit 1; }
  fi
  exec 9>&-
fi

# 0: a new server was started; 2: one already serves this prefix.
if wineserver -p"${TESSIVO_WINE_LINGER-30}" </dev/null >/dev/null 2>&1; then
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
fi

exec wine "$@"
