#!/usr/bin/env bash
# The window's pace in a real window under Xvfb: while the hero walks, every
# frame is presented (64 a second), and a key press moves him in the frames
# right after it. The game writes a line per key and per paint of the play
# view (ZORKIN_PAINT_LOG); the walk of level 0 goes left, down, then right.
# usage: real_window_pace_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
# No auto-repeat within the holds: every press is one press, as the log counts them.
xvfb_start "$out" 1024x768 -ardelay 10000

log=$out/paints.log
start_new_game "$out" "$game"
walk() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3; }
walk Left 1.2             # four steps to the wall
walk Down 0.3             # one step
walk Right 2.0            # seven steps to the other wall
sleep 0.5
kill -0 "$game_pid" || { echo "FAIL: the game ended"; exit 1; }
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=

# Paints that show the hero elsewhere than the paint before: the walking
# frames the window presented, and how many frames lay between two of them.
awk '
/^key/ && $3 == "up" { ups++; next }
/^key/ && $3 == "down" { keys++; key_frame = $6; want = 1; at = last_hero; next }
/^paint/ {
    hero = $6 " " $7
    if (want && hero != at) { delay = $4 - key_frame; if (delay > worst) worst = delay; want = 0 }
    if (last_hero != "" && hero != last_hero) { moving++; if ($4 - last_frame == 1) next_frame++ }
    last_hero = hero; last_frame = $4
}
END {
    printf "%d walking paints, %d of them of the very next frame; the hero moved at most %d frames after a key came\n", moving, next_frame, worst
    fail = 0
    if (keys != 3 || ups != 3) { print "FAIL: " keys " presses and " ups " releases reached the game, not 3 of each"; fail = 1 }
    # 189 frames of walking: 64 left, 13 down, 112 right. Over 2 s of them, 64 a second.
    if (moving < 128) { print "FAIL: fewer than 128 walking frames presented"; fail = 1 }
    # A busy machine may paint two frames at once now and then; a window that
    # slept while the hero walks would show almost none of the next frame.
    if (next_frame < 0.75 * moving) { print "FAIL: walking frames were skipped"; fail = 1 }
    # A press reads pressed in the first frame and held in the second, which steps.
    if (worst > 3) { print "FAIL: a key moved the hero only " worst " frames after it came"; fail = 1 }
    if (!fail) print "1 passed, 0 failed"
    exit fail
}' "$log"
