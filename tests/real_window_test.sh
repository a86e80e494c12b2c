#!/usr/bin/env bash
# The real game in a real window under Xvfb, driven with xdotool: start a new
# game, wait out the story, walk, and check screenshots of the window.
# usage: real_window_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
xvfb_start "$out" 1024x768

"$game" >"$out/game.log" 2>&1 &
game_pid=$!
wid=$(window_of Zorkin "$game_pid" 200)
[ -n "$wid" ] || { echo "FAIL: no window titled Zorkin"; exit 1; }

# A screenshot of the game's own window.
shot() { xwd -silent -id "$wid" | convert xwd:- "$out/$1.png"; }
# Pixels that differ between two screenshots within a crop.
differ() { compare -metric AE -extract "$3" "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.3; }

sleep 8                   # the intro: two pictures of 3 s each
shot menu
click 319 180             # "Start hry"
click 319 204             # "Nová hra"
sleep 15                  # the story picture stays for 15 s
for _ in $(seq 20); do    # then the play view with its bars (a busy machine may be late)
    shot play0
    [ "$(differ menu play0 640x32+0+0)" -gt 2000 ] && break
    sleep 0.5
done
sleep 0.5
shot play0
xdotool windowfocus --sync "$wid"  # no window manager gives it the keyboard
xdotool keydown Left; sleep 1; xdotool keyup Left
sleep 1
shot play1

bars=$(differ menu play0 640x32+0+0)
moved=$(differ play0 play1 192x100+192+282)  # where the hero of level 0 starts: he leaves it
steady=$(differ play0 play1 640x32+0+0)
echo "top bar vs menu: $bars px differ; play view after walking: $moved px differ; top bar in play: $steady px differ"
fail=0
[ "${bars:-0}" -gt 2000 ] || { echo "FAIL: the play view's bars are not shown"; fail=1; }
[ "${moved:-0}" -gt 500 ] || { echo "FAIL: the hero did not move"; fail=1; }
[ "${steady:-1}" -eq 0 ] || { echo "FAIL: the top bar changed while walking"; fail=1; }
kill -0 "$game_pid" || { echo "FAIL: the game ended"; fail=1; }
[ $fail -eq 0 ] && echo "1 passed, 0 failed"
exit $fail
