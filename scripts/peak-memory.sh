#!/usr/bin/env bash
# The program's peak memory through a busy session on a virtual X screen: a random rule, a
# run of 400 generations (long enough for the rule to fill the field), a second run, a polite
# close. Prints the maximum resident set size that /usr/bin/time measured.
#
#   scripts/peak-memory.sh [PROGRAM]    (default: build/app/tessivo2d)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/app/tessivo2d}

source "$root/tests/e2e/run_window.sh"

[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (Debian's package time)"
[ -x "$program" ] || fail "no program at $program"

session_begin
xsession_start
app_start /usr/bin/time -v -o "$WORK/time.txt" "$program"
app_wait_window 60
app_wait_painted 30
crop "$WORK/fresh.png" "$WORK/status-initial.png" $STATUS_WIDTH $STATUS_HEIGHT $STATUS_X $STATUS_Y

app_click $RANDOM_BUTTON_X $RANDOM_BUTTON_Y
app_type $COUNT_FIELD_X $COUNT_FIELD_Y 400
app_click $RUN_BUTTON_X $RUN_BUTTON_Y
wait_until_settled 120 1 "$WORK/status-initial.png"
app_click $RUN_BUTTON_X $RUN_BUTTON_Y
sleep 1
wait_until_settled 120 1 "$WORK/status-initial.png"

app_close
app_wait_exit 60
[ "$APP_EXIT" = 0 ] || fail "the program ended with exit code $APP_EXIT"
peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$WORK/time.txt")
echo "peak resident memory: $((peak / 1024)) MB ($peak kB)"
