#!/usr/bin/env bash
# The whole program as a user sees it, against a plain program that computes the same run.
#
#   scripts/compare-with-plain-program.sh [PROGRAM]     (default: build/app/tessivo2d)
#
# PROGRAM may be the Windows program (a path ending in .exe, such as
# build-windows/app/tessivo2d.exe): it then runs under Wine, in the Windows build's own prefix
# (WINE_PREFIX, by default build-windows/wine-prefix, made on first use), and is driven the
# same way.
#
# The program runs on a virtual X screen of its own (Xvfb, no window manager) and is driven
# with xdotool: a rule is set in the editor, the generation count typed into "Interações",
# the pointer rests on "Executar", and the click on it (the XTest press and release xdotool
# sends, here sent by the poller itself) starts the clock. The time runs until the run is
# over on the screen: the status bar, after showing a run in progress ("Desenhando ..."),
# shows again what it shows when a run is over, and the field display shows the final
# picture, which must equal the plain program's pixel for pixel. Both are read straight
# from the X server (XGetImage) every POLL_MS milliseconds.
#
# The plain program (bench/plain_literal_program) runs the same generations with the literal
# cell-by-cell step, writing every change into a 32-bit picture in memory, and times itself
# with the steady clock from the seed to the end of the last generation.
#
# Two rules, each with a fresh program:
#   random 85 %     "Percentual" 85, "Aleatório"; the rule the clock chose is read back from
#                   the editor and handed to the plain program;
#   only pattern 0  the top-left rule cell clicked: every cell flips every generation.
# Program and plain runs alternate, PAIRS pairs per rule; each pair and the median ratio
# (program time / plain time) per rule are printed.
#
# Settings, from the environment:
#   PAIRS=5  RANDOM_GENERATIONS=3000  FLIP_GENERATIONS=10000  PERCENT=85
#   (runs long enough that what starting a run costs does not decide the ratio)
#   POLL_MS=5            pause between two polls of the window
#   RUN_TIMEOUT=600      seconds one program run may take before the script gives up
#   PLAIN_PROGRAM=build/bench/plain_literal_program
#
# Builds nothing: build tessivo2d and plain_literal_program first (with
# -DTESSIVO_BUILD_BENCHMARKS=ON). Every wait is bounded; whatever the script started ends
# with it, and on failure the screenshots are kept in the folder whose path is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/tessivo2d}
plain=${PLAIN_PROGRAM:-$root/build/bench/plain_literal_program}
pairs=${PAIRS:-5}
random_generations=${RANDOM_GENERATIONS:-3000}
flip_generations=${FLIP_GENERATIONS:-10000}
percent=${PERCENT:-85}
poll_ms=${POLL_MS:-5}
run_timeout=${RUN_TIMEOUT:-600}

# The helpers that drive the window: the Windows program's own under Wine.
if [[ $program == *.exe ]]; then
  source "$root/tests/e2e_windows/run_window_wine.sh"
  WINE_RUN=$root/cmake/wine-run.sh
  PREFIX=${WINE_PREFIX:-$root/build-windows/wine-prefix}
  export WINEPREFIX=$PREFIX
  app_start() { app_start_wine "$@"; }
else
  source "$root/tests/e2e/run_window.sh"
fi
source "$root/scripts/compare-helpers.sh"

# "Percentual", the edit field above "Interações", centre.
readonly PERCENT_FIELD_X=316 PERCENT_FIELD_Y=70

[ $# -le 1 ] || { echo "usage: $0 [PROGRAM]" >&2; exit 2; }
[ -f "$program" ] || fail "no program at $program (build it: cmake --build build --target tessivo2d)"
[ -x "$plain" ] || fail "no plain program at $plain (configure with -DTESSIVO_BUILD_BENCHMARKS=ON, then cmake --build build --target plain_literal_program)"
for setting in pairs random_generations flip_generations percent poll_ms run_timeout; do
  [[ ${!setting} =~ ^[0-9]+$ ]] || fail "$setting must be a whole number, not \"${!setting}\""
done
((pairs >= 1)) || fail "PAIRS must be at least 1"
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || fail "python3 is missing"

# One timed run: clicks where the pointer rests (on "Executar"), then polls the status bar
# and, once it shows the after-run state again, the field display, until the display equals
# the picture in $2, having shown a run in progress before. Prints "elapsed ELAPSED_S
# resolution HALF_PERIOD_S click CLICK_S polls N period MEAN_PERIOD_S".
timed_run() {
  "$python" "$root/scripts/window-run-timer.py" "$WINDOW" "$1" "$run_timeout" "$poll_ms" \
    $DISPLAY_X $DISPLAY_Y $DISPLAY_WIDTH $DISPLAY_HEIGHT \
    $STATUS_X $STATUS_Y $STATUS_WIDTH $STATUS_HEIGHT
}




summary=()
resolutions=()

# Measures one rule: $1 its name, $2 the generations, $3 how it is set ("random" or "flip").
measure_rule() {
  local name=$1 generations=$2 how=$3
  note "$name, $generations generations: starting the program"
  app_start "$program"
  app_wait_window 60
  app_wait_painted 20
  crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y

  case $how in
    random)
      app_type $PERCENT_FIELD_X $PERCENT_FIELD_Y "$percent"
      app_click $RANDOM_BUTTON_X $RANDOM_BUTTON_Y
      ;;
    flip) app_click "$(editor_cell_x 0)" "$(editor_cell_y 0)" ;;
  esac
  app_move 400 40
  # Either rule sets patterns: until they show, the editor has not caught up with the click.
  local deadline=$((SECONDS + 20))
  editor_wait_still
  while [ -z "$SHOWN" ]; do
    ((SECONDS < deadline)) || fail "the editor shows no rule cell after the click (see $WORK/editor-shot.png)"
    editor_wait_still
  done
  local patterns
  read -r -a patterns <<<"$SHOWN"
  if [ "$how" = flip ] && [ "$SHOWN" != 0 ]; then
    fail "after a click on rule cell 0 the editor shows cells $SHOWN (see $WORK/editor-shot.png)"
  fi
  # The cells read back must be all the editor shows, pixel for pixel.
  draw_expected_editor "$WORK/expected-editor.png" "${patterns[@]}"
  crop "$WORK/editor-shot.png" "$WORK/editor.png" $EDITOR_WIDTH $EDITOR_HEIGHT $EDITOR_X $EDITOR_Y
  same_image "$WORK/editor.png" "$WORK/expected-editor.png" ||
    fail "the editor shows more than the cells read back from it: ${patterns[*]} (see $WORK/editor-shot.png)"
  note "rule: ${#patterns[@]} patterns set: ${patterns[*]}"

  # The final picture, and a run before each timed one that leaves a different picture, so
  # that the end of the timed run shows on the display as well as in the status bar.
  "$plain" --image "$WORK/final.pgm" "$generations" "${patterns[@]}" >/dev/null
  local before=""
  for count in 1 0 3; do
    "$plain" --image "$WORK/before.pgm" "$count" "${patterns[@]}" >/dev/null
    if ! same_image "$WORK/before.pgm" "$WORK/final.pgm"; then before=$count; break; fi
  done
  [ -n "$before" ] || fail "after $generations generations the display looks as after 0, 1 and 3: the end of a run cannot be seen"

  local ratios=() pair result elapsed plain_seconds ratio
  for ((pair = 1; pair <= pairs; ++pair)); do
    untimed_run "$before" "$WORK/before.pgm"
    app_type $COUNT_FIELD_X $COUNT_FIELD_Y "$generations"
    app_move $RUN_BUTTON_X $RUN_BUTTON_Y
    sleep 0.3
    if ! result=$(timed_run "$WORK/final.pgm"); then
      app_capture "$WORK/timed-run-end.png" || true
      fail "$name, pair $pair: the program's run did not end as expected (see $WORK/timed-run-end.png)"
    fi
    elapsed=$(awk '{ print $2 }' <<<"$result")
    resolutions+=("$(awk '{ printf "%.1f %.1f %.1f", $4 * 1000, $10 * 1000, $6 * 1000 }' <<<"$result")")

    plain_seconds=$("$plain" "$generations" "${patterns[@]}" | awk '$1 == "seconds" { print $2 }')
    [[ $plain_seconds =~ ^[0-9.]+$ ]] || fail "the plain program printed no time"
    ratio=$(awk -v a="$elapsed" -v b="$plain_seconds" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio")
    printf '  %-15s %6s %5d %11.3f %9.3f %7s\n' "$name" "$generations" "$pair" "$elapsed" "$plain_seconds" "$ratio"
  done

  app_close
  app_wait_exit 60
  [ "$APP_EXIT" -eq 0 ] || fail "the program ended with exit code $APP_EXIT"
  local med
  med=$(printf '%s\n' "${ratios[@]}" | median)
  summary+=("$(printf '  %-15s %6s %7s   (%s)' "$name" "$generations" "$(printf '%.2f' "$med")" "${ratios[*]}")")
}

session_begin
xsession_start
if [[ $program == *.exe ]]; then
  # A Wine server of the prefix's own for this screen, stopped when the script ends.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  trap 'status=$?; set +e; wineserver -k 2>/dev/null; (exit $status); session_cleanup' EXIT
fi
if [ -r /proc/loadavg ]; then
  note "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
fi
printf '  %-15s %6s %5s %11s %9s %7s\n' rule gens pair program_s plain_s ratio
measure_rule "random $percent %" "$random_generations" random
measure_rule "only pattern 0" "$flip_generations" flip

# Resolution: half the gap between the last two polls, the mean poll period, the click.
read -r worst_half worst_period worst_click < <(printf '%s\n' "${resolutions[@]}" |
  awk '{ if ($1 > h) h = $1; if ($2 > p) p = $2; if ($3 > c) c = $3 } END { print h, p, c }')
echo
echo "Median ratio (program time / plain time) over $pairs interleaved pairs:"
printf '  %-15s %6s %7s   %s\n' rule gens median "ratios"
printf '%s\n' "${summary[@]}"
echo
echo "Program time: from the release of the click on \"Executar\" (an XTest press and release like"
echo "xdotool's, ${worst_click} ms from press to release at most) to the middle of the last two polls around"
echo "the end of the run, where the status bar shows the after-run state again and the display the"
echo "final picture; resolution ±${worst_half} ms at worst (mean poll period up to ${worst_period} ms)."
echo "Plain time: the plain program's own steady clock from the seed to the end of the last generation."
# Other work on the machine shows in both times; say how busy it was.
if [ -r /proc/loadavg ]; then
  echo "Load average (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores."
fi
