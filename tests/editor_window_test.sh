#!/usr/bin/env bash
# The editor in a real window under Xvfb, driven with xdotool as a designer
# uses it: the width typed with Enter, a click on the wall tool, Right held
# for a second (the view moves, the tool stays), a click on a cell; the
# direction bar clicked to 3, Right pressed, a laser placed; both saved through
# the save dialog, and the saved file read back.
# usage: editor_window_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png
data="$(dirname "$game")/data"
name="okno_test_$$"
file="$data/$name.txt"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
ends_with_test game_pid
removed_with_test "$file"
xvfb_start "$out" 1024x768

"$game" >"$out/game.log" 2>&1 &
game_pid=$!
wid=$(window_of Zorkin "$game_pid" 200)
[ -n "$wid" ] || { echo "FAIL: no window for the game"; exit 1; }

# xwd, not import: import grabs the display, after which the window never gets the keyboard back.
shot() { xwd -silent -id "$wid" | convert xwd:- "$out/$1.png"; }
click() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.4; }
focus() { xdotool windowfocus --sync "$wid"; }
# kind and dir of cell (column $1, row $2) of the saved level, and its width.
cell() { od -An -tu1 -j $((8 + 2 * (($2 - 1) * $(width) + $1 - 1))) -N2 "$file" | xargs; }
width() { od -An -tu1 -j 1 -N1 "$file" | xargs; }
save() {
    click 164 20                      # "Uložit" on the toolbar
    click 432 257                     # the name box of the save dialog
    xdotool key ctrl+a; xdotool type --delay 30 "$name"; sleep 0.2
    click 392 300                     # "Uložit" in the dialog
    sleep 0.3
}

sleep 8                                # the intro: two pictures of 3 s each
focus; xdotool key e; sleep 0.8         # the editor, with its first map
shot editor0
click 396 37                           # the width box (game x 384..408, y 28..46)
xdotool key ctrl+a; xdotool type --delay 50 30; xdotool key Return; sleep 0.4
click 84 48                            # the wall tool
focus
xdotool keydown Right; sleep 1; xdotool keyup Right; sleep 0.3
# The view now ends at column 30: view pixel (300, 200) is column 22, row 6.
click 300 264
shot walled

click 180 48                           # the laser tool
click 314 53                           # the direction bar's right arrow: 2
click 314 53                           # and 3
focus
xdotool keydown Right; sleep 0.1; xdotool keyup Right; sleep 0.3
click 340 264                          # column 23, row 6
shot laser
save
# The dialog went with the focus in its name box: the arrow keys are the view's again.
shot saved
focus; xdotool keydown Left; sleep 0.1; xdotool keyup Left; sleep 0.4  # held over a frame: a move of one or two squares
shot left
moved=$(compare -metric AE -extract 640x416+0+64 "$out/saved.png" "$out/left.png" null: 2>&1 | cut -d' ' -f1 || true)
check "after the save dialog Left moves the view ($moved px changed)" '[ "${moved%.*}" -gt 2000 ]'
check "the saved file exists" '[ -f "$file" ]'
if [ -f "$file" ]; then
    check "Enter in the width box made the map 30 wide (file: $(width))" '[ "$(width)" = 30 ]'
    check "the clicked cell after a second of Right is a wall, kind 1 dir 1 (file: $(cell 22 6))" '[ "$(cell 22 6)" = "1 1" ]'
    check "the laser after Right keeps the bar's 3 (file: $(cell 23 6))" '[ "$(cell 23 6)" = "4 3" ]'
    check "the cell left of the wall stays unpainted or floor ($(cell 21 6))" '[ "$(cell 21 6)" = "0 0" ]'
fi

# "Konec" after a change asks; "Zrušit" stays.
click 184 264                          # another laser, a column or two left of the first
click 604 20                           # "Konec"
shot ask
click 392 256                          # "Zrušit" in "Uložit změny?"
shot stayed
asked=$(compare -metric AE -extract 227x73+206+204 "$out/laser.png" "$out/ask.png" null: 2>&1 | cut -d' ' -f1 || true)
gone=$(compare -metric AE -extract 227x73+206+204 "$out/ask.png" "$out/stayed.png" null: 2>&1 | cut -d' ' -f1 || true)
check "Konec shows the question ($asked px changed where it stands)" '[ "${asked%.*}" -gt 2000 ]'
check "Zrušit takes it away and keeps the editor ($gone px)" '[ "${gone%.*}" -gt 2000 ]'

# A wall line dragged with the left button, undone with Ctrl+Z, redone with Ctrl+Y.
click 84 48                            # the wall tool
focus
xdotool mousemove --window "$wid" 100 184; sleep 0.2
xdotool mousedown 1; sleep 0.1
for x in 140 180 220 260 300 340; do xdotool mousemove --window "$wid" $x 184; sleep 0.05; done
xdotool mouseup 1; sleep 0.4
shot dragged
focus; xdotool key ctrl+z; sleep 0.4
shot undone
xdotool key ctrl+y; sleep 0.4
shot redone
line=$(compare -metric AE -extract 320x40+80+164 "$out/stayed.png" "$out/dragged.png" null: 2>&1 | cut -d' ' -f1 || true)
undone=$(compare -metric AE -extract 640x416+0+64 "$out/stayed.png" "$out/undone.png" null: 2>&1 | cut -d' ' -f1 || true)
redone=$(compare -metric AE -extract 640x416+0+64 "$out/dragged.png" "$out/redone.png" null: 2>&1 | cut -d' ' -f1 || true)
check "the drag painted a line of walls ($line px changed along it)" '[ "${line%.*}" -gt 3000 ]'
check "Ctrl+Z took the whole line back ($undone px differ from before it)" '[ "${undone%.*}" -lt 100 ]'
check "Ctrl+Y brought it again ($redone px differ from the dragged line)" '[ "${redone%.*}" -lt 100 ]'

# "Nový", then the new map saved under the level saved above: "Přepsat?"
# first, and the file stays as it was until the answer.
click 36 20                            # "Nový"
[ -n "$(xdotool search --onlyvisible --name '^Zorkin$' 2>/dev/null)" ] || true
sleep 0.3
shot new_asks
click 268 256                          # "Neukládat" if "Uložit změny?" asked
before=$(md5sum <"$file")
save
shot overwrite_asked
check "saving over another level asks first, the file untouched" '[ "$(md5sum <"$file")" = "$before" ]'
click 246 256                          # "Přepsat"
sleep 0.3
check "after Přepsat the file is the new map" '[ "$(md5sum <"$file")" != "$before" ]'
check "the game still runs" 'kill -0 "$game_pid"'
checks_done
exit $fail
