#!/usr/bin/env bash
# A level set in the real window: `zorkin FILE` with a Sokoban file opens its
# level list; a level with a stone on its goal from the start is played (Tab
# shows it whole), won, and the list then marks it solved with its best; the
# set was copied into the sets folder and the original left as it was.
# usage: real_window_sets_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
xvfb_start "$out" 1024x768 -ardelay 10000   # sets XDG_CONFIG_HOME and XDG_DATA_HOME into $out

# The second row's stone starts on its goal; three steps right push the other onto the last goal.
cat >"$out/window.sok" <<'SOK'
Window test

########
#@ $ .*#
#      #
########
Title: On its goal

#####
#@$.#
#####
Title: Second
SOK
cp "$out/window.sok" "$out/original.sok"

shot() { import -window root "$out/$1.png" 2>/dev/null || true; }
# The colour of the window's pixel X, Y (as the game draws it) as #RRGGBB.
pixel() {
    import -window "$wid" "$out/pixel.png" 2>/dev/null || true
    convert "$out/pixel.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
list_grey='#202020'   # the lists' background, between the title and the first row
step() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.45; }
press() { xdotool key "$1"; sleep 0.6; }

ZORKIN_PAINT_LOG=$out/paints.log "$game" "$out/window.sok" >"$out/game.log" 2>&1 &
game_pid=$!
wid=$(window_of Zorkin "$game_pid" 200)
[ -n "$wid" ] || { echo "FAIL: no window titled Zorkin"; exit 1; }
sleep 2
xdotool windowfocus --sync "$wid"
shot list
check "the set's level list shows at once" '[ "$(pixel 8 40)" = "$list_grey" ]'
check "the set is copied into the sets folder" 'cmp -s "$XDG_DATA_HOME/zorkin/sets/window.sok" "$out/original.sok"'
press Return                                         # the first level, highlighted as the first unsolved
for _ in $(seq 20); do grep -q '^paint' "$out/paints.log" 2>/dev/null && break; sleep 0.3; done
sleep 0.5
shot playing
check "the level plays" 'grep -q "^paint" "$out/paints.log"'
xdotool keydown Tab; sleep 0.6
shot overview
xdotool keyup Tab; sleep 0.4
for key in Right Right Right; do step "$key"; done
sleep 1.5
shot won
records=$XDG_CONFIG_HOME/zorkin/records.txt
check "the win is recorded with its steps and pushes" 'grep -q "^level [0-9a-f]\{16\} steps 3 pushes 2 secs [0-9]*$" "$records"'
check "its best line is kept in LURD" '[ "$(cat "$XDG_DATA_HOME"/zorkin/best/*.sol 2>/dev/null)" = "rRR" ]'
press Return                                         # on: the next level not solved, the second
sleep 1
for key in Right; do step "$key"; done
sleep 1.5
press Return                                         # every level solved: back to the list
sleep 0.5
shot list_solved
check "after the last win Enter goes back to the list" '[ "$(pixel 8 40)" = "$list_grey" ]'
check "both levels are recorded" '[ "$(grep -c "^level " "$records")" = 2 ]'
check "the original file is left as it was" 'cmp -s "$out/window.sok" "$out/original.sok"'
check "the list after the wins differs from the list before" '! cmp -s "$out/list.png" "$out/list_solved.png"'
kill -0 "$game_pid" || { echo "FAIL: the game ended"; cat "$out/game.log"; exit 1; }
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
checks_done
exit $fail
