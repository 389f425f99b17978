#!/usr/bin/env bash
# The whole program as a user sees it, against Golly, the general cellular-automaton program,
# running the same rule on the same field with no display at all.
#
#   scripts/compare-with-golly.sh [PROGRAM]     (default: build/app/tessivo2d)
#
# Needs Golly's bgolly (Debian package golly), Xvfb, xdotool and ImageMagick. Builds nothing:
# build tessivo2d and plain_literal_program first (with -DTESSIVO_BUILD_BENCHMARKS=ON).
#
# Three rules, each with a fresh program on a virtual X screen of its own, driven with xdotool
# as scripts/compare-with-plain-program.sh drives it:
#   only pattern 16  the seed stands still, nothing else ever lives   QUIET_GENERATIONS
#   all zero         the seed dies in the first generation            QUIET_GENERATIONS
#   random 85 %      "Percentual" 85, "Aleatório": about a third of
#                    the patterns set, a field full of change         CHAOTIC_GENERATIONS
# The rule the program holds is read back from its editor and given to bgolly as a MAP rule
# on the bounded plane :P659,357, the program's 659 × 357 computed cells with the same dead
# frame, from the same one live centre cell, with the QuickLife algorithm
# (scripts/golly-helper.py). Once per rule, bgolly's final pattern must be the program's final
# picture, and that must be the literal cell-by-cell step's (bench/plain_literal_program).
#
# Program, Golly and, for the random rule, the plain literal program run in turn, PAIRS times
# per rule; the median ratios (program time / Golly's time, program time / plain time) are
# printed. The program's time runs from the click on "Executar" until the screen shows the run
# is over (scripts/window-run-timer.py). Golly's is bgolly's whole process, start and exit
# included (what "bgolly -m 0" costs is printed too), twice: as "bgolly -m N -a QuickLife"
# runs by default, printing the population after every generation (here into /dev/null), and
# quiet (-q -q), printing nothing. The plain program's time is its own clock.
#
# Settings, from the environment:
#   PAIRS=5  QUIET_GENERATIONS=100000  CHAOTIC_GENERATIONS=3000  PERCENT=85
#   RULES="still dead random"  (which of the three to measure)
#   POLL_MS=5  RUN_TIMEOUT=600  BGOLLY=bgolly  PLAIN_PROGRAM=build/bench/plain_literal_program
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/tessivo2d}
plain=${PLAIN_PROGRAM:-$root/build/bench/plain_literal_program}
bgolly=${BGOLLY:-bgolly}
pairs=${PAIRS:-5}
quiet_generations=${QUIET_GENERATIONS:-100000}
chaotic_generations=${CHAOTIC_GENERATIONS:-3000}
percent=${PERCENT:-85}
poll_ms=${POLL_MS:-5}
run_timeout=${RUN_TIMEOUT:-600}
rules=${RULES:-still dead random}
helper=$root/scripts/golly-helper.py
timer=$root/scripts/window-run-timer.py

source "$root/tests/e2e/run_window.sh"
source "$root/scripts/compare-helpers.sh"

# "Percentual", the edit field above "Interações", centre.
readonly PERCENT_FIELD_X=316 PERCENT_FIELD_Y=70
# The generations after which a field that stops changing is taken as settled: the final
# picture of a long run is then that of FROZEN_BY generations, provided FROZEN_BY + 1 gives the
# same picture.
readonly FROZEN_BY=20

[ $# -le 1 ] || { echo "usage: $0 [PROGRAM]" >&2; exit 2; }
[ -x "$program" ] || fail "no program at $program (build it: cmake --build build --target tessivo2d)"
[ -x "$plain" ] || fail "no plain program at $plain (configure with -DTESSIVO_BUILD_BENCHMARKS=ON, then cmake --build build --target plain_literal_program)"
command -v "$bgolly" >/dev/null || fail "no $bgolly: install Golly (apt-get install golly)"
for setting in pairs quiet_generations chaotic_generations percent poll_ms run_timeout; do
  [[ ${!setting} =~ ^[0-9]+$ ]] || fail "$setting must be a whole number, not \"${!setting}\""
done
((pairs >= 1)) || fail "PAIRS must be at least 1"
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || fail "python3 is missing"


# Flips rule cell $1 and waits until the editor shows exactly the cells $2.
flip_and_check() {
  app_click "$(editor_cell_x "$1")" "$(editor_cell_y "$1")"
  app_move 400 40
  local deadline=$((SECONDS + 20))
  while :; do
    editor_wait_still
    [ "$SHOWN" = "$2" ] && return 0
    ((SECONDS < deadline)) || fail "after a click on rule cell $1 the editor shows \"$SHOWN\", not \"$2\""
  done
}



summary=()

# Measures one rule: $1 its name, $2 the generations, $3 how it is set (still, dead, random).
measure_rule() {
  local name=$1 generations=$2 how=$3
  note "$name, $generations generations: starting the program"
  app_start "$program"
  app_wait_window 30
  app_wait_painted 20
  crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y

  local patterns=() tries golly_check
  case $how in
    still) flip_and_check 16 16 ;;
    # A fresh editor shows no picture until something is drawn on it: a cell flipped twice.
    dead) flip_and_check 16 16 && flip_and_check 16 "" ;;
    random)
      app_type $PERCENT_FIELD_X $PERCENT_FIELD_Y "$percent"
      ;;
  esac
  for ((tries = 1; ; ++tries)); do
    if [ "$how" = random ]; then
      app_click $RANDOM_BUTTON_X $RANDOM_BUTTON_Y
      app_move 400 40
      editor_wait_still
    fi
    read -r -a patterns <<<"$SHOWN"
    draw_expected_editor "$WORK/expected-editor.png" "${patterns[@]}"
    crop "$WORK/editor-shot.png" "$WORK/editor.png" $EDITOR_WIDTH $EDITOR_HEIGHT $EDITOR_X $EDITOR_Y
    same_image "$WORK/editor.png" "$WORK/expected-editor.png" ||
      fail "the editor shows more than the cells read back from it: ${patterns[*]} (see $WORK/editor-shot.png)"
    "$python" "$helper" seed "${patterns[@]}" >"$WORK/seed.rle"
    # The check run of bgolly, which also tells whether a random rule is one of change.
    golly_check=$("$python" - "$bgolly" "$generations" "$WORK/seed.rle" "$WORK/golly-final.rle" <<'PY'
import subprocess, sys, time
bgolly, generations, seed, out = sys.argv[1:]
begin = time.perf_counter()
subprocess.run([bgolly, "-a", "QuickLife", "-m", generations, "-q", "-q", "-o", out, seed],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(f"{time.perf_counter() - begin:.3f}")
PY
)
    if [ "$how" != random ] || awk -v t="$golly_check" 'BEGIN { exit !(t >= 1) }'; then break; fi
    ((tries < 10)) || fail "ten random rules in a row took bgolly less than 1 s: not a field of change"
    note "bgolly ran this random rule in $golly_check s: not a field of change; another"
  done
  note "rule: ${#patterns[@]} patterns set: ${patterns[*]}"
  note "bgolly's check run: $golly_check s"

  # The final picture, from the literal step: the run's own count, or where the field froze.
  if ((generations > FROZEN_BY + 1)) && "$plain" --image "$WORK/frozen.pgm" "$FROZEN_BY" "${patterns[@]}" >/dev/null &&
    "$plain" --image "$WORK/frozen-next.pgm" $((FROZEN_BY + 1)) "${patterns[@]}" >/dev/null &&
    cmp -s "$WORK/frozen.pgm" "$WORK/frozen-next.pgm"; then
    cp "$WORK/frozen.pgm" "$WORK/final.pgm"
  else
    "$plain" --image "$WORK/final.pgm" "$generations" "${patterns[@]}" >/dev/null
  fi
  "$python" "$helper" agrees "$WORK/golly-final.rle" "$WORK/final.pgm" >/dev/null ||
    fail "$name: bgolly's final pattern is not the literal step's picture"
  note "bgolly's final pattern is the literal step's"

  # A run before each timed one that leaves a different picture, so that the end of the timed
  # run shows on the display as well as in the status bar. A still field looks the same
  # after any count: its run before is made with pattern 16 flipped off.
  local before="" flip_before=""
  for count in 1 0 3; do
    "$plain" --image "$WORK/before.pgm" "$count" "${patterns[@]}" >/dev/null
    if ! same_image "$WORK/before.pgm" "$WORK/final.pgm"; then before=$count; break; fi
  done
  if [ -z "$before" ] && [ "$how" = still ]; then
    "$plain" --image "$WORK/before.pgm" 1 >/dev/null
    before=1 flip_before=16
  fi
  [ -n "$before" ] || fail "the end of a run of $name cannot be seen on the display"

  local ratios=() quiet_ratios=() plain_ratios=() pair result elapsed golly_seconds golly_quiet
  local plain_seconds ratio quiet_ratio plain_ratio
  for ((pair = 1; pair <= pairs; ++pair)); do
    if [ -n "$flip_before" ]; then flip_and_check "$flip_before" ""; fi
    untimed_run "$before" "$WORK/before.pgm"
    if [ -n "$flip_before" ]; then flip_and_check "$flip_before" "${patterns[*]}"; fi
    app_type $COUNT_FIELD_X $COUNT_FIELD_Y "$generations"
    app_move $RUN_BUTTON_X $RUN_BUTTON_Y
    sleep 0.3
    if ! result=$("$python" "$timer" "$WINDOW" "$WORK/final.pgm" "$run_timeout" "$poll_ms" \
      $DISPLAY_X $DISPLAY_Y $DISPLAY_WIDTH $DISPLAY_HEIGHT \
      $STATUS_X $STATUS_Y $STATUS_WIDTH $STATUS_HEIGHT); then
      app_capture "$WORK/timed-run-end.png" || true
      fail "$name, pair $pair: the program's run did not end as expected (see $WORK/timed-run-end.png)"
    fi
    elapsed=$(awk '{ print $2 }' <<<"$result")
    golly_seconds=$("$python" "$helper" time "$bgolly" "$generations" "$WORK/seed.rle")
    golly_quiet=$("$python" "$helper" time "$bgolly" "$generations" "$WORK/seed.rle" quiet)
    ratio=$(awk -v a="$elapsed" -v b="$golly_seconds" 'BEGIN { printf "%.3f", a / b }')
    quiet_ratio=$(awk -v a="$elapsed" -v b="$golly_quiet" 'BEGIN { printf "%.3f", a / b }')
    ratios+=("$ratio")
    quiet_ratios+=("$quiet_ratio")
    plain_seconds="" plain_ratio="-"
    if [ "$how" = random ]; then
      plain_seconds=$("$plain" "$generations" "${patterns[@]}" | awk '$1 == "seconds" { print $2 }')
      [[ $plain_seconds =~ ^[0-9.]+$ ]] || fail "the plain program printed no time"
      plain_ratio=$(awk -v a="$elapsed" -v b="$plain_seconds" 'BEGIN { printf "%.3f", a / b }')
      plain_ratios+=("$plain_ratio")
    fi
    printf '  %-15s %6s %4d %9.3f %7.3f %7.3f %7s %7s %7s %7s\n' "$name" "$generations" "$pair" \
      "$elapsed" "$golly_seconds" "$golly_quiet" "${plain_seconds:--}" "$ratio" "$quiet_ratio" \
      "$plain_ratio"
  done

  app_close
  app_wait_exit 60
  [ "$APP_EXIT" -eq 0 ] || fail "the program ended with exit code $APP_EXIT"
  local med quiet_med plain_med="-"
  med=$(printf '%s\n' "${ratios[@]}" | median)
  quiet_med=$(printf '%s\n' "${quiet_ratios[@]}" | median)
  if ((${#plain_ratios[@]} > 0)); then plain_med=$(printf '%.3f' "$(printf '%s\n' "${plain_ratios[@]}" | median)"); fi
  summary+=("$(printf '  %-15s %6s %7.3f %7.3f %7s   (%s)' "$name" "$generations" "$med" \
    "$quiet_med" "$plain_med" "${ratios[*]}")")
}

session_begin
xsession_start
if [ -r /proc/loadavg ]; then
  note "load average (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
fi
"$python" "$helper" seed 16 >"$WORK/startup.rle"
note "bgolly -m 0 (start and exit alone): $("$python" "$helper" time "$bgolly" 0 "$WORK/startup.rle") s"
printf '  %-15s %6s %4s %9s %7s %7s %7s %7s %7s %7s\n' rule gens pair program golly golly_q \
  plain /golly /golly_q /plain
for rule in $rules; do
  case $rule in
    still) measure_rule "only pattern 16" "$quiet_generations" still ;;
    dead) measure_rule "all zero" "$quiet_generations" dead ;;
    random) measure_rule "random $percent %" "$chaotic_generations" random ;;
    *) fail "RULES names \"$rule\"; the rules are still, dead and random" ;;
  esac
done

echo
echo "Median ratios over $pairs interleaved runs: program time / Golly's (printing the"
echo "population, and quiet), program time / plain program's:"
printf '  %-15s %6s %7s %7s %7s   %s\n' rule gens /golly /golly_q /plain "ratios to Golly"
printf '%s\n' "${summary[@]}"
echo
echo "Program time: from the click on \"Executar\" until the screen shows the run is over."
echo "Golly's time: bgolly's whole process (QuickLife, bounded plane :P659,357, no display),"
echo "printing the population after every generation into /dev/null as it does by default"
echo "(golly), or quiet, -q -q (golly_q). Times in seconds."
echo "Plain time: the plain literal program's own clock from the seed to the last generation."
if [ -r /proc/loadavg ]; then
  echo "Load average (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores."
fi
