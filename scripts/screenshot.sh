#!/usr/bin/env bash
# Takes the pictures of the window shown in the documentation: the program starts on a
# virtual X screen, a rule is clicked into the editor, a run draws its carpet, and the window
# is photographed once the run is over. Builds nothing.
#
#   scripts/screenshot.sh [PROGRAM]          the Linux program (default: build/app/tessivo2d),
#                                            into docs/screenshot.png
#   scripts/screenshot.sh --windows [EXE]    the Windows program under Wine (default:
#                                            build-windows/app/tessivo2d.exe, in the build's
#                                            Wine prefix), into docs/screenshot-windows.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The helpers that drive the window.
if [ "${1:-}" = --windows ]; then
  program=${2:-$root/build-windows/app/tessivo2d.exe}
  output=$root/docs/screenshot-windows.png
  WINE_RUN=$root/cmake/wine-run.sh
  PREFIX=$(dirname "$(dirname "$program")")/wine-prefix
  source "$root/tests/e2e_windows/run_window_wine.sh"
  start_program() { app_start_wine "$program"; }
  [ -f "$program" ] || fail "no program at $program (build it first: cmake --build --preset windows)"
else
  program=${1:-$root/build/app/tessivo2d}
  output=$root/docs/screenshot.png
  source "$root/tests/e2e/run_window.sh"
  start_program() { app_start "$program"; }
  [ -x "$program" ] || fail "no program at $program (build it first: ./run.sh or cmake --build build)"
fi

# A rule symmetric under the square's rotations and reflections: the one live cell grows into
# a square carpet with a woven border. Consecutive clicks land at least two cells apart, so
# that none of them pairs with the one before into a double click.
rule=(1 3 6 8 2 4 9 32 36 72 64 95 128 192 256 311 288 325 384 473 500)
generations=170
# Where the pointer rests for the picture: the nine squares then show this pattern, the four
# corners of the neighbourhood.
hover=325

session_begin
xsession_start
if [ -n "${PREFIX:-}" ]; then
  # Wine's services take the screen they are started on: one of this prefix started for
  # another screen goes first, and this one goes at the end.
  export WINEPREFIX=$PREFIX
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  trap 'status=$?; set +e; wineserver -k 2>/dev/null; (exit $status); session_cleanup' EXIT
fi
start_program
app_wait_window 30
app_wait_painted 20
crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y

for pattern in "${rule[@]}"; do
  app_click "$(editor_cell_x "$pattern")" "$(editor_cell_y "$pattern")"
done
draw_expected_editor "$WORK/expected-editor.png" "${rule[@]}"
sleep 0.5
app_capture "$WORK/edited.png"
crop "$WORK/edited.png" "$WORK/editor.png" $EDITOR_WIDTH $EDITOR_HEIGHT $EDITOR_X $EDITOR_Y
same_image "$WORK/editor.png" "$WORK/expected-editor.png" ||
  fail "the editor does not show the rule that was clicked (see $WORK/edited.png)"

app_type $COUNT_FIELD_X $COUNT_FIELD_Y $generations
app_click $RUN_BUTTON_X $RUN_BUTTON_Y
wait_until_settled 120 0.5 "$WORK/status-initial.png"
app_move "$(editor_cell_x $hover)" "$(editor_cell_y $hover)"
# Taken before the editor's tip appears (half a second on Windows): a screenshot of the window
# would show the tip, a window of its own, as a black box.
sleep 0.2

mkdir -p "$(dirname "$output")"
app_capture "$output"
note "saved $output"
app_close
app_wait_exit 30
[ "$APP_EXIT" -eq 0 ] || fail "the program ended with exit code $APP_EXIT"
