#!/usr/bin/env bash
# A recording made in the real window: level 0 of a new game, a walk, a push
# of the stone into the beam and a death in what is left of it, recorded with
# --record; the level tool replays it to the same outcome, steps and hero.
# usage: real_window_recording_test.sh GAME LEVEL_TOOL OUTDIR
set -euo pipefail
game=$1
tool=$2
out=$3
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
xvfb_start "$out" 1024x768 -ardelay 10000

rec=$out/recordings
start_new_game "$out" "$game" --record "$rec"
# A short press is one step: the step starts in the key's second frame and
# runs to its end after the key is up.
step() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.45; }
step Left                 # a walk to the stone's column
step Up
step Up                   # the stone pushed up into the beam's row
step Right
step Up                   # into the beam beside the stone: lost
sleep 2
import -window root "$out/after_death.png" 2>/dev/null || true
kill -0 "$game_pid" || { echo "FAIL: the game ended"; exit 1; }

files=$(ls "$rec" 2>/dev/null | wc -l)
check "one recording written for the level played" '[ "$files" = 1 ]'
file=$(ls "$rec"/*.rec 2>/dev/null | head -n 1)
end=$(tail -n 1 "$file" 2>/dev/null || true)
echo "recording: $(wc -c <"$file" 2>/dev/null) bytes, $end"
check "the recording is of level 0 and ends lost after 5 steps" \
    '[ "$(sed -n 2p "$file")" = "level 0" ] && [[ "$end" =~ ^end\ lost\ 5\ 6\ 5$ ]]'
replay_status=0
replay=$("$tool" replay --demo "$file" 2>"$out/replay.err") || replay_status=$?
echo "$replay"
check "the replay ends as the recording's end line says" '[ $replay_status = 0 ] || { cat "$out/replay.err"; false; }'
read -r _ _ steps x y <<<"$end"
check "the replay ends as the window did" \
    '[ "$(printf "%s\n" "$replay" | sed -n 1,3p)" = "$(printf "outcome lost\nsteps %s\nhero %s %s" "$steps" "$x" "$y")" ]'
# The same replay from the solution's first moves passes the same squares: the
# stone was pushed, or the beam would have killed the hero a step earlier.
moves=$("$tool" replay --builtin 0 "LUURU" | sed -n 1,3p)
check "the moves L U U R U give the same end" '[ "$moves" = "$(printf "%s\n" "$replay" | sed -n 1,3p)" ]'

kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
checks_done
exit $fail
