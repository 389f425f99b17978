#!/usr/bin/env bash
# The real program under valgrind's memcheck on a virtual X screen, through a short session:
# a few clicks and moves on the rule editor, a random rule, a run of 20 generations, a polite
# close. Fails if memcheck finds an invalid read or write or a use of an uninitialised value
# (leaks are not looked for: Qt and fontconfig keep their caches until the end), and also if
# the run does not draw what the engine computes for the rule the editor shows.
#
#   scripts/valgrind-check.sh [PROGRAM [EXPECTED_DISPLAY]]
#     (defaults: build/app/tessivo2d and build/tests/e2e/expected_display)
#
# scripts/valgrind.supp silences errors proven to lie wholly inside system libraries; nothing
# in our own code is ever suppressed. Everything runs some 30-50 times slower under valgrind,
# hence the long waits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/tessivo2d}
expectedDisplay=${2:-$(dirname "$program")/../tests/e2e/expected_display}

source "$root/tests/e2e/run_window.sh"

command -v valgrind >/dev/null || fail "valgrind is missing (scripts/install-dependencies.sh installs it)"
[ -x "$program" ] || fail "no program at $program"
[ -x "$expectedDisplay" ] || fail "no expected_display at $expectedDisplay"

session_begin
xsession_start
app_start valgrind --tool=memcheck --error-exitcode=99 --track-origins=yes \
  --errors-for-leak-kinds=none --child-silent-after-fork=yes --suppressions="$root/scripts/valgrind.supp" \
  --log-file="$WORK/valgrind.log" "$program"
app_wait_window 300
app_wait_painted 120
crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y

# The editor: clicks on a few cells, one of them twice in a row, and the pointer across it.
for pattern in 16 2 130 130 511; do
  app_click "$(editor_cell_x $pattern)" "$(editor_cell_y $pattern)"
done
app_move 10 20
app_move 90 60
app_move 170 99
app_move 400 40
note "clicked the editor"
# Under valgrind the clicks take their time to show: the editor must come to show exactly
# the cells clicked an odd number of times.
deadline=$((SECONDS + 120))
while :; do
  app_capture "$WORK/clicked.png"
  before=$(editor_cells_shown "$WORK/clicked.png")
  [ "$before" = "2 16 511 " ] && break
  ((SECONDS < deadline)) || fail "the editor shows cells ${before:-none}, not 2 16 511, 120 s after the clicks (see $WORK/clicked.png)"
  sleep 1
done

app_click $RANDOM_BUTTON_X $RANDOM_BUTTON_Y
app_type $COUNT_FIELD_X $COUNT_FIELD_Y 20
# The rule as the editor shows it once the random one has reached the screen: the pattern
# numbers of its black cells, the same in two screenshots in a row.
deadline=$((SECONDS + 120)) ruleShown=$before
while :; do
  sleep 1
  app_capture "$WORK/random.png"
  shown=$(editor_cells_shown "$WORK/random.png")
  [ "$shown" != "$before" ] && [ "$shown" = "$ruleShown" ] && break
  ((SECONDS < deadline)) || fail "the editor did not show a new random rule within 120 s (see $WORK/random.png)"
  ruleShown=$shown
done
note "random rule with $(wc -w <<<"$ruleShown") patterns set"
# shellcheck disable=SC2086
"$expectedDisplay" "$WORK/expected.pgm" 20 $ruleShown

app_click $RUN_BUTTON_X $RUN_BUTTON_Y
wait_until_settled 300 2 "$WORK/status-initial.png" "$WORK/expected.pgm"
note "the run is over and drew what the engine computes"

app_close
app_wait_exit 300
echo "---- valgrind ----"
cat "$WORK/valgrind.log"
echo "------------------"
case $APP_EXIT in
  0) note "PASS: memcheck found no errors; exit code 0" ;;
  99) fail "memcheck found errors (above)" ;;
  *) fail "the program ended with exit code $APP_EXIT" ;;
esac
