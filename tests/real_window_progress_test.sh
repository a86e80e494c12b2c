#!/usr/bin/env bash
# Progress kept in the real window: level 0 of a new game won with its stored
# solution (Enter in the pause menu that appears under a resting pointer goes
# on to level 1), the game ended and started again; "Start hry" then offers
# "Pokračovat", which starts level 1, and the best solution kept replays.
# usage: real_window_progress_test.sh GAME LEVEL_TOOL OUTDIR
set -euo pipefail
game=$1
tool=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
xvfb_start "$out" 1024x768 -ardelay 10000   # sets XDG_CONFIG_HOME and XDG_DATA_HOME into $out
progress=$XDG_CONFIG_HOME/zorkin/progress.txt
best=$XDG_DATA_HOME/zorkin/best/level0.rec

# start_game N: the game started with paint log N, its window in $wid, past the intro.
start_game() {
    ZORKIN_PAINT_LOG=$out/paints$1.log "$game" >"$out/game$1.log" 2>&1 &
    game_pid=$!
    wid=$(window_of Zorkin "$game_pid" 200)
    [ -n "$wid" ] || { echo "FAIL: no window titled Zorkin"; exit 1; }
    sleep 8
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }
step() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.45; }
wait_for_play() {
    for _ in $(seq 40); do
        grep -q '^paint' "$1" 2>/dev/null && break
        sleep 0.5
    done
    sleep 1
}

start_game 1
click 319 180             # "Start hry"
import -window root "$out/start_without_progress.png" 2>/dev/null || true
click 319 204             # "Nová hra"
wait_for_play "$out/paints1.log"
xdotool windowfocus --sync "$wid"
for key in Left Up Up Left Up Up Up Right; do step "$key"; done   # level 0's stored solution
sleep 2
import -window root "$out/won.png" 2>/dev/null || true
check "the level's progress is written" 'grep -qx "reached 1" "$progress" && grep -q "^level 0 steps 8 secs [0-9]*$" "$progress"'
check "the best solution is kept" '[ -f "$best" ]'
replay_status=0
replay=$("$tool" replay --demo "$best" 2>"$out/replay.err") || replay_status=$?
echo "$replay" | sed -n 1,3p
check "the best solution replays to the win in 8 steps" \
    '[ "$(printf "%s\n" "$replay" | sed -n 1,2p)" = "$(printf "outcome won\nsteps 8")" ]'
check "the replay ends as the best's end line says" '[ $replay_status = 0 ] || { cat "$out/replay.err"; false; }'
# The pointer rests where "Vložit heslo" of the pause menu will appear: the
# menu shows under it, and Enter still goes on to the next level, as the
# keyboard's highlight ("Pokračovat") says.
xdotool mousemove --window "$wid" 319 228
sleep 7
import -window root "$out/pause_after_win.png" 2>/dev/null || true
xdotool key Return
sleep 2
import -window root "$out/after_enter.png" 2>/dev/null || true
read -r _ x y < <("$tool" unpack --builtin 1 | grep '^hero ')
hero=$(grep '^paint' "$out/paints1.log" | tail -n 1 | awk '{print $6, $7}')
check "Enter after a win under a resting pointer goes on to level 1" '[ "$hero" = "$((64 * x)) $((52 * y))" ]'
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=

start_game 2
click 319 180             # "Start hry"
import -window root "$out/start_with_progress.png" 2>/dev/null || true
click 319 180             # "Pokračovat"
wait_for_play "$out/paints2.log"
import -window root "$out/continued.png" 2>/dev/null || true
read -r _ x y < <("$tool" unpack --builtin 1 | grep '^hero ')
hero=$(grep '^paint' "$out/paints2.log" | tail -n 1 | awk '{print $6, $7}')
check "Pokračovat starts level 1 at its hero's start" '[ "$hero" = "$((64 * x)) $((52 * y))" ]'
kill -0 "$game_pid" || { echo "FAIL: the game ended"; exit 1; }
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
checks_done
exit $fail
