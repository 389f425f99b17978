# What the scripts that time the program share, sourced after the window helpers
# (tests/e2e/run_window.sh, or its Windows counterpart): waiting for the editor, an untimed
# run, the median of a column of numbers.

# Waits until the editor shows the same cells in two screenshots in a row; sets SHOWN to them.
editor_wait_still() {
  local deadline=$((SECONDS + 20)) previous=unset shot="$WORK/editor-shot.png"
  while :; do
    sleep 0.2
    app_capture "$shot"
    SHOWN=$(editor_cells_shown "$shot" | xargs)
    [ "$SHOWN" = "$previous" ] && [ "$previous" != unset ] && return 0
    ((SECONDS < deadline)) || fail "the editor did not settle within 20 s (see $shot)"
    previous=$SHOWN
  done
}

# One run of $1 generations with the rule now in the editor, waited for without timing it,
# which must end with the display equal to $2.
untimed_run() {
  app_type $COUNT_FIELD_X $COUNT_FIELD_Y "$1"
  app_click $RUN_BUTTON_X $RUN_BUTTON_Y
  wait_until_settled 120 0.2 "$WORK/status-initial.png" "$2"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
