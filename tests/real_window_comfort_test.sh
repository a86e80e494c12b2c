#!/usr/bin/env bash
# The menus, the password box and the status line in a real window (Xvfb,
# xdotool), by keyboard alone: the highlight moves, the credits close with
# Escape, Enter and Space, M shows a sign of sound off for a moment, the help
# turns to its keys page, a refused password is told in red, a typed password
# starts level 4, the status line counts the steps and covered goals while
# stones are pushed onto goal squares.
# usage: real_window_comfort_test.sh GAME OUTDIR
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

shot() { xwd -silent -id "$wid" | convert xwd:- "$out/$1.png"; }
differ() { compare -metric AE -extract "$3" "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
key() { xdotool key --delay 120 "$@"; sleep 0.4; }
# One step of the hero: the arrow held a little, then the step walks itself out.
step() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.3; }

sleep 8                       # the intro
xdotool windowfocus --sync "$wid"
shot menu                     # "Start hry" highlighted
key Down
shot menu_down                # "Credits" highlighted
# The credits close with Escape, Enter and Space; the key chooses nothing.
for close in Escape Return space; do
    key Return
    shot "credits_$close"
    key "$close"
    shot "credits_closed_$close"
done
key m                         # sound off: a sign says so, then goes
shot sound_sign
sleep 2
shot sound_sign_gone
key m                         # and on again
key Down Return               # "Pomoc"
shot help
key Down Return               # "Klávesy": the keys page
shot help_keys
key Escape                    # back to the main menu
key Return                    # "Start hry"
key Down Return               # "Vložit heslo": the box, empty, with its hint
key x y z Return              # a password no level has: the box closes, a red sign under it
shot password_wrong
key Return                    # "Vložit heslo" again: the sign goes
shot password_empty
key s k l a d                 # typed in lower case
shot password_typed
key Return
sleep 1.5
shot level4
moves=RDRRUUURULDDDDLLULLDLLDDLLURDRRRRRRRUULLULLDLLDLDRRRRLLLUURRUUUULLLRRRDDDDLLUUULURDDDDRRUUULL
for ((i = 0; i < ${#moves}; i++)); do
    case ${moves:i:1} in L) step Left ;; R) step Right ;; U) step Up ;; D) step Down ;; esac
done
sleep 1
shot level4_goals

check "the highlight moves down the main menu" '[ "$(differ menu menu_down 250x200+195+140)" -gt 200 ]'
# red: much more red than green and blue
reds() { convert "$out/$1.png" -crop "$2" -fx "r > 0.7 && g < 0.45 && b < 0.45 ? 1 : 0" -format "%[fx:round(mean*w*h)]" info: 2>/dev/null || echo 0; }
for close in Escape Return space; do
    check "the credits cover the menu ($close)" '[ "$(differ menu_down "credits_$close" 250x200+195+140)" -gt 2000 ]'
    check "$close closes the credits and chooses nothing" '[ "$(differ menu_down "credits_closed_$close" 640x480+0+0)" -lt 50 ]'
done
check "M shows a sign of sound off" '[ "$(differ menu_down sound_sign 164x25+468+4)" -gt 300 ]'
check "the sign goes after a moment" '[ "$(differ menu_down sound_sign_gone 164x25+468+4)" -lt 20 ]'
check "a refused password is told in red on the panel" '[ "$(reds password_wrong 137x17+251+252)" -gt 20 ]'
check "the red sign goes with the next key" '[ "$(reds password_empty 137x17+251+252)" -lt 3 ]'
check "the help turns to its keys page" '[ "$(differ help help_keys 250x140+195+140)" -gt 500 ]'
check "typing fills the password box" '[ "$(differ password_empty password_typed 137x31+251+180)" -gt 50 ]'
check "the typed password starts play with its bars" '[ "$(differ password_typed level4 640x32+0+0)" -gt 2000 ]'
check "the status line changes as the level is played" '[ "$(differ level4 level4_goals 560x17+72+456)" -gt 100 ]'
check "the fps label stays where it was" '[ "$(differ level4 level4_goals 60x17+8+456)" -lt 400 ]'
kill -0 "$game_pid" || { echo "FAIL: the game ended"; fail=1; }
checks_done
exit $fail
