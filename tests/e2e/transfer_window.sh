#!/usr/bin/env bash
# The rule and the field kept outside the real program on a virtual X screen (Xvfb), as a
# person does it with the keyboard:
#   - started with a rule file on its command line, the editor shows that rule;
#   - a rule put on the X clipboard (xclip) and pasted with Ctrl+V becomes the editor's;
#   - after a run, "Copiar" in the field display's menu puts on the X clipboard an RLE text
#     whose cells are the display's;
#   - Ctrl+S opens the save dialog: a path typed and Enter write the same RLE text;
#   - Ctrl+Shift+E exports the display as a PNG equal to it pixel for pixel;
#   - Ctrl+O with a bad file shows an error box and leaves the rule as it was.
#
#   transfer_window.sh PROGRAM EXPECTED_DISPLAY
#
# Every wait polls up to a generous bound; no verdict depends on the machine's speed.

set -euo pipefail
# shellcheck source=run_window.sh
source "$(dirname "$0")/run_window.sh"
readonly HELPER="$(dirname "$0")/transfer_helper.py"

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM EXPECTED_DISPLAY" >&2; exit 2; }
program=$1 expectedDisplay=$2

# Presses the keys $2 in the main window, then answers the file dialog titled $1 by typing the
# path $3 into it and pressing Enter.
answer_file_dialog() {
  local title=$1 keys=$2 path=$3
  xdotool windowfocus --sync "$WINDOW" key --clearmodifiers "$keys"
  wait_for_window_named "^$title\$" 30
  xdotool windowfocus --sync "$FOUND_WINDOW"
  xdotool type --delay 10 "$path"
  xdotool key Return
  wait_for_no_window_named "^$title\$" 30
  note "\"$title\" answered with $path"
}

# Waits until the editor shows exactly the patterns $2..., up to $1 seconds.
wait_for_editor() {
  local timeout=$1
  shift
  draw_expected_editor "$WORK/expected-editor.png" "$@"
  local deadline=$((SECONDS + timeout))
  while :; do
    app_capture "$WORK/editor-shot.png"
    crop "$WORK/editor-shot.png" "$WORK/editor.png" $EDITOR_WIDTH $EDITOR_HEIGHT $EDITOR_X $EDITOR_Y
    same_image "$WORK/editor.png" "$WORK/expected-editor.png" && return 0
    ((SECONDS < deadline)) || fail "the editor does not show the expected rule (see $WORK/editor-shot.png, cells $(editor_cells_shown "$WORK/editor-shot.png" | xargs))"
    sleep 0.2
  done
}

# The X clipboard's text, once it holds one that differs from $2, within $1 seconds.
read_clipboard_change() {
  local deadline=$((SECONDS + $1)) text
  while :; do
    text=$(timeout 5 xclip -selection clipboard -o 2>/dev/null) || text=""
    if [ -n "$text" ] && [ "$text" != "$2" ]; then
      printf '%s\n' "$text"
      return 0
    fi
    ((SECONDS < deadline)) || fail "the clipboard did not change within $1 s"
    sleep 0.2
  done
}

session_begin
xsession_start

# Started with a file: Conway's Life as B/S text.
printf '# Conway\nB3/S23\n' >"$WORK/vida.txt"
mapfile -t -d ' ' life < <(python3 "$HELPER" life | tr -d '\n')
app_start "$program" "$WORK/vida.txt"
app_wait_window 30
wait_for_editor 30 "${life[@]}"
note "the file on the command line gave the editor Conway's Life"

# A rule through the real X clipboard: the square carpet of the drive, as a MAP string.
carpet=(1 2 3 4 6 8 9 32 36 64 72 101 128 192 197 256 269 288 323 326 332 353 384 389)
carpetMap=$(python3 "$HELPER" map "${carpet[@]}")
printf '%s' "$carpetMap" | xclip -selection clipboard -i
app_move 400 200
xdotool windowfocus --sync "$WINDOW" key --clearmodifiers ctrl+v
wait_for_editor 30 "${carpet[@]}"
note "Ctrl+V took the rule from the X clipboard"

# A run, then the field out through the clipboard.
app_capture "$WORK/before-run.png"
crop "$WORK/before-run.png" "$WORK/status-before.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y
app_type $COUNT_FIELD_X $COUNT_FIELD_Y 40
"$expectedDisplay" "$WORK/expected-40.pgm" 40 "${carpet[@]}"
app_click $RUN_BUTTON_X $RUN_BUTTON_Y
app_move 400 200
wait_until_run_over 60 "$WORK/status-before.png" "$WORK/expected-40.pgm"
# Copied through the field display's menu: the right button opens it, and its first item,
# "Copiar", is chosen from the keyboard once the menu's window shows.
windowsBefore=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
app_move 400 200
xdotool click 3
deadline=$((SECONDS + 30))
until (($(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l) > windowsBefore)); do
  ((SECONDS < deadline)) || fail "no menu within 30 s of a right click on the field display"
  sleep 0.1
done
xdotool key Down Return
read_clipboard_change 30 "$carpetMap" >"$WORK/copied.rle"
[ "$(python3 "$HELPER" rule "$WORK/copied.rle")" = "$carpetMap" ] ||
  fail "the copied RLE's rule is not the carpet's (see $WORK/copied.rle)"
python3 "$HELPER" same-cells "$WORK/copied.rle" "$WORK/expected-40.pgm" ||
  fail "the copied RLE's cells are not the display's (see $WORK/copied.rle)"
note "the display's menu copied the rule and the field's cells to the X clipboard as RLE"

# Saved through the dialog: the name typed without its extension gets ".rle".
answer_file_dialog "Salvar" ctrl+s "$WORK/campo"
wait_for_file() {
  local deadline=$((SECONDS + 30))
  until [ -s "$1" ]; do
    ((SECONDS < deadline)) || fail "no file $1 within 30 s"
    sleep 0.1
  done
}
wait_for_file "$WORK/campo.rle"
cmp -s <(sed -e '$a\' "$WORK/copied.rle") "$WORK/campo.rle" ||
  fail "the saved file differs from what was copied (see $WORK/campo.rle)"
note "Ctrl+S saved the same RLE text"

# The picture, exported.
answer_file_dialog "Exportar imagem" ctrl+shift+e "$WORK/campo.png"
wait_for_file "$WORK/campo.png"
same_image "$WORK/campo.png" "$WORK/expected-40.pgm" ||
  fail "the exported PNG differs from the display in $(pixels_differing "$WORK/campo.png" "$WORK/expected-40.pgm") pixels"
[ "$(identify -format '%wx%h' "$WORK/campo.png")" = "660x358" ] || fail "the PNG is not 660 × 358"
note "Ctrl+Shift+E exported the display pixel for pixel"

# A bad file: an error box, and the rule as it was.
printf 'B3/S239\n' >"$WORK/ruim.txt"
answer_file_dialog "Abrir regra" ctrl+o "$WORK/ruim.txt"
wait_for_window_named "^Tessivo 2D\$" 30
xdotool windowfocus --sync "$FOUND_WINDOW" key Return
wait_for_no_window_named "^Tessivo 2D\$" 30
wait_for_editor 10 "${carpet[@]}"
note "a bad rule file gave an error box and left the rule as it was"

app_close
app_wait_exit 30
[ "$APP_EXIT" -eq 0 ] || fail "the program ended with exit code $APP_EXIT"
note "PASS: transfer"
