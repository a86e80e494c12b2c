#!/usr/bin/env bash
# Taps shorter than a frame in a real window under Xvfb: a press and its
# release sent back to back reach the game between two frames, and each still
# counts once: three taps of Left are three steps, a tap of Escape pauses.
# The hero's place is read from the game's paint log (ZORKIN_PAINT_LOG).
# usage: real_window_taps_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
xvfb_start "$out" 1024x768 -ardelay 10000

log=$out/paints.log
start_new_game "$out" "$game"
hero_x() { awk '/^paint/ { x = $6 } END { print x }' "$log"; }
before=$(hero_x)
for _ in 1 2 3; do
    xdotool key --delay 0 Left   # down and up at once
    sleep 0.5                    # the step (17 frames) ends
done
after=$(hero_x)
echo "hero from x $before to $after"
check "three taps of Left are three steps" '[ "$after" -eq $((before - 3 * 64)) ]'
xdotool key --delay 0 Escape
sleep 0.5
import -window root "$out/after_escape.png"
paints=$(grep -c '^paint' "$log")
xdotool key --delay 0 Left   # paused: no step, no paint of the view
sleep 0.5
check "a tap of Escape pauses: the view stands" '[ "$(grep -c "^paint" "$log")" -eq "$paints" ] && [ "$(hero_x)" -eq "$after" ]'
kill -0 "$game_pid" || { echo "FAIL: the game ended"; exit 1; }
checks_done
exit $fail
