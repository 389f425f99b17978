#!/usr/bin/env bash
# The Windows program under Wine on a virtual X screen (Xvfb), used the way a person uses it:
# xdotool moves the pointer, clicks and types, ImageMagick takes the screenshots. The cases
# and helpers are the Linux end-to-end test's (tests/e2e/run_window.sh), sourced; only how
# the program starts differs, and three cases are added:
#
#   run_window_wine.sh start|drive|error|keys|accessible PROGRAM.exe EXPECTED_DISPLAY WINE_RUN PREFIX
#
#   start, drive  as in tests/e2e/run_window.sh: title, size, place and a white display; rule
#                 cells clicked, a count typed, a run that must equal the oracle's picture,
#                 and a close during a long run that ends with exit code 0.
#   error         a bad count opens an error box titled "Tessivo 2D"; once it is closed, the
#                 window carries on and a run still works.
#   keys          the rule and the runs from the keyboard, typed as a person types them (the
#                 modifiers as Windows sees them held): Tab into the editor, Ctrl+Z there and
#                 over "Executar", the editor's cursor and Space, Enter on "Executar" twice.
#   accessible    the window as a screen reader reads it from another process (msaa_probe,
#                 named by MSAA_PROBE): every control's name, the editor's 512 cells, and
#                 its focused cell's name and state after Tab, arrows and Space.
#
# The screen is the one DISPLAY names (scripts/windows-tests.sh starts one for the stage);
# without one, the test starts its own, and a Wine server of its own for the prefix.
#
# Wine hands the program's window to the X window manager ("managed", Wine's default, which
# the prefix keeps for tessivo2d.exe alone): the X window is then exactly the client area,
# as the Linux helpers expect. The test programs' windows stay unmanaged, which closes them
# faster on a screen without a window manager.

# shellcheck source=../e2e/run_window.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/run_window.sh"

readonly ERROR_TITLE_PATTERN='^Tessivo 2D$'

# The program under Wine in the build's prefix; APP_PID is Wine's process, whose exit code is
# the program's.
app_start_wine() {
  "$WINE_RUN" "$PREFIX" reg add 'HKCU\Software\Wine\AppDefaults\tessivo2d.exe\X11 Driver' \
    /v Managed /t REG_SZ /d Y /f >"$WORK/reg.log" 2>&1 || { cat "$WORK/reg.log" >&2; fail "could not set up the Wine prefix"; }
  "$WINE_RUN" "$PREFIX" "$1" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  note "started under Wine (pid $APP_PID): $1"
}

# A Windows edit field selects all of its text with Shift+Home from its end.
app_type() {
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
  xdotool key --clearmodifiers End shift+Home
  xdotool type --delay 20 "$3"
}

# Windows centres the whole window, its caption included, while the X window is the client
# area alone: that lies centred across, and half a caption's height (a caption is at most 40
# pixels high) below the centre.
check_window_place() {
  local centreX=$(((SCREEN_WIDTH - WINDOW_WIDTH) / 2)) centreY=$(((SCREEN_HEIGHT - WINDOW_HEIGHT) / 2))
  (($1 >= centreX - 1 && $1 <= centreX + 1 && $2 > centreY && $2 <= centreY + 20)) ||
    fail "client area is at ($1, $2): not that of a window centred on the screen, caption included (client centred at ($centreX, $centreY))"
}

case_error() {
  check_fresh_window
  crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y
  app_type $COUNT_FIELD_X $COUNT_FIELD_Y "1x"
  app_click $RUN_BUTTON_X $RUN_BUTTON_Y
  local deadline=$((SECONDS + 20)) box=""
  while [ -z "$box" ]; do
    ((SECONDS < deadline)) || fail "no error box titled \"Tessivo 2D\" within 20 s"
    box=$(timeout 2 xdotool search --sync --onlyvisible --name "$ERROR_TITLE_PATTERN" 2>/dev/null | head -n1) || true
  done
  "$MAGICK_IMPORT" -silent -window "$box" "$WORK/error-box.png"
  note "error box $box"
  # The keyboard follows the pointer: over the box, Enter presses its OK button.
  xdotool mousemove --window "$box" 5 5
  xdotool key Return
  deadline=$((SECONDS + 20))
  while xdotool search --onlyvisible --name "$ERROR_TITLE_PATTERN" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "the error box did not close on Enter (see $WORK/error-box.png)"
    sleep 0.2
  done
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the error box"
  note "the error box closed; the window carries on"
  # Nothing changed: the display is still white and the status bar still shows the credit.
  app_capture "$WORK/after-error.png"
  crop "$WORK/after-error.png" "$WORK/after-error-status.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y
  same_image "$WORK/after-error-status.png" "$WORK/status-initial.png" ||
    fail "the status bar changed after a bad count (see $WORK/after-error.png)"
  # A good count runs.
  app_type $COUNT_FIELD_X $COUNT_FIELD_Y 0
  "$EXPECTED" "$WORK/expected-0.pgm" 0
  app_click $RUN_BUTTON_X $RUN_BUTTON_Y
  wait_until_settled 30 0.3 "$WORK/status-initial.png" "$WORK/expected-0.pgm"
  note "a run after the error box shows the seed"
  close_and_expect_success 30
}

# The editor shows exactly the rule cells $2... in screenshot $1; or, when $1 is "now", comes
# to show them within 30 s (the keys typed before may still be on their way).
expect_editor_cells() {
  local shot=$1 polling=false deadline=$((SECONDS + 30))
  shift
  draw_expected_editor "$WORK/expected-editor.png" "$@"
  if [ "$shot" = now ]; then polling=true shot="$WORK/editor-now.png"; fi
  while :; do
    if $polling; then app_capture "$shot"; fi
    crop "$shot" "$WORK/editor.png" $EDITOR_WIDTH $EDITOR_HEIGHT $EDITOR_X $EDITOR_Y
    same_image "$WORK/editor.png" "$WORK/expected-editor.png" && return 0
    if ! $polling || ((SECONDS >= deadline)); then
      fail "the editor shows rule cells $(editor_cells_shown "$shot" | xargs), not $* (see $shot)"
    fi
    sleep 0.2
  done
}

case_keys() {
  # The drive case's rule, and the same rule without pattern 1.
  local rule=(1 2 3 4 6 8 9 32 36 64 72 101 128 192 197 256 269 288 323 326 332 353 384 389)
  local generations=40

  check_fresh_window
  crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y
  # All of the rule but pattern 1 clicked, and pattern 5, which Ctrl+Z takes back.
  for pattern in "${rule[@]:1}" 5; do
    app_click "$(editor_cell_x "$pattern")" "$(editor_cell_y "$pattern")"
  done
  app_type $COUNT_FIELD_X $COUNT_FIELD_Y $generations
  # Away from the editor, over the window, which has the keyboard.
  xdotool mousemove --window "$WINDOW" 400 40
  sleep 0.5
  # From the count field Tab and Tab reach the editor (a click never gave it the focus):
  # Ctrl+Z there takes back the last click, Right moves the cursor from pattern 0 to 1 and
  # Space sets it. Shift+Tab four times goes back to "Executar", where the focus was at start.
  xdotool key --delay 50 Tab Tab ctrl+z Right space shift+Tab shift+Tab shift+Tab shift+Tab
  expect_editor_cells now "${rule[@]}"
  note "Tab, Ctrl+Z, Right and Space in the editor: it shows the ${#rule[@]} cells of the rule"

  "$EXPECTED" "$WORK/expected-$generations.pgm" $generations "${rule[@]}"
  xdotool key Return
  wait_until_settled 60 0.3 "$WORK/status-initial.png" "$WORK/expected-$generations.pgm"
  note "Enter on Executar ran $generations generations of the rule"

  # The focus is back on "Executar" after the run: Ctrl+Z there takes back the Space, and
  # Enter runs again with the rule without pattern 1 (on "Aleatório" it would draw a random
  # rule instead).
  "$EXPECTED" "$WORK/expected-undone.pgm" $generations "${rule[@]:1}"
  xdotool key --delay 50 ctrl+z Return
  wait_until_settled 60 0.3 "$WORK/status-initial.png" "$WORK/expected-undone.pgm"
  expect_editor_cells "$WORK/settled.png" "${rule[@]:1}"
  note "after the run Ctrl+Z and Enter on Executar ran again, without pattern 1"
  close_and_expect_success 30
}

# What msaa_probe (MSAA_PROBE) prints, run under Wine beside the program.
probe() {
  "$WINE_RUN" "$PREFIX" "$MSAA_PROBE" "$1" 2>>"$WORK/probe.log" | tr -d '\r'
}

# Polls until the editor's focused cell reads as $1 ("NAME|checked|focused"), for up to 30 s
# (the keys typed before may still be on their way).
expect_focused_cell() {
  local deadline=$((SECONDS + 30)) seen
  while :; do
    seen=$(probe focus) || true
    [ "$seen" = "$1" ] && return 0
    ((SECONDS < deadline)) || fail "the editor's focused cell reads \"$seen\", not \"$1\""
    sleep 0.3
  done
}

case_accessible() {
  [ -f "${MSAA_PROBE:-}" ] || fail "MSAA_PROBE names no msaa_probe.exe"
  local names expected
  names=$(probe names) || { cat "$WORK/probe.log" >&2; fail "msaa_probe could not read the window"; }
  for expected in "$WINDOW_TITLE" "Regra" "Bit 0 do padrão" "Bit 8 do padrão" "Editor da regra" \
    "Percentual:" "Interações:" "Aleatório" "Executar" "Percentual" "Interações" \
    "Campo de células" "cells: 512"; do
    grep -Fxq -- "$expected" <<<"$names" || fail "no control reads as \"$expected\"; read: $names"
  done
  note "from another process every control reads by its name, the editor as 512 cells"

  # From "Executar" Tab four times reaches the editor, with the cursor on pattern 0.
  expect_focused_cell "none"
  xdotool key --delay 50 Tab Tab Tab Tab
  expect_focused_cell "Padrão 0|focused"
  xdotool key --delay 50 Right Right Down space
  expect_focused_cell "Padrão 34|checked|focused"
  xdotool key --delay 50 space Left
  expect_focused_cell "Padrão 33|focused"
  note "the focused cell follows the cursor and reads its state after Space"
  close_and_expect_success 30
}

# Sourced instead of run (as scripts/screenshot.sh does), it only defines the helpers.
if ! (return 0 2>/dev/null); then
  set -euo pipefail
  [ $# -eq 5 ] || { echo "usage: $0 start|drive|error|keys|accessible PROGRAM.exe EXPECTED_DISPLAY WINE_RUN PREFIX" >&2; exit 2; }
  case_name=$1 program=$2 EXPECTED=$3 WINE_RUN=$4 PREFIX=$5
  [ -f "$program" ] || fail "no program at $program"
  [ -x "$EXPECTED" ] || fail "no expected_display at $EXPECTED"
  session_begin
  if [ -z "${DISPLAY:-}" ]; then
    xsession_start
    # Wine's services take the screen they are started on: a server of this prefix started
    # for another screen goes first, and this one goes at the end.
    export WINEPREFIX=$PREFIX
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    trap 'status=$?; set +e; wineserver -k 2>/dev/null; (exit $status); session_cleanup' EXIT
  fi
  note "screen $DISPLAY"
  app_start_wine "$program"
  app_wait_window 60
  case "$case_name" in
    start) case_start ;;
    drive) case_drive "$EXPECTED" ;;
    error) case_error ;;
    keys) case_keys ;;
    accessible) case_accessible ;;
    *) fail "unknown case $case_name (start, drive, error, keys or accessible)" ;;
  esac
  note "PASS: $case_name"
fi
