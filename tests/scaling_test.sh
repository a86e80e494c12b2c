#!/usr/bin/env bash
# The window scaled by 2 and in fullscreen under Xvfb (1920 x 1080): the
# picture is the 1x picture with every pixel doubled, fullscreen centres it on
# black, and editor clicks land in the cell under the pointer's game pixel.
# usage: scaling_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/xvfb_lib.sh"
big= small=
ends_with_test big small
xvfb_start "$out" 1920x1080

# The game window of process $1; the test cannot go on without it.
game_window() {
    local w
    w=$(window_of Zorkin "$1" 200)
    [ -n "$w" ] || { echo "FAIL: no window for process $1" >&2; exit 1; }
    echo "$w"
}
# xwd, not import: import grabs the display, after which the window never gets the keyboard back.
shot() { xwd -silent -id "$1" | convert xwd:- "$out/$2.png"; }
size_of() { identify -format '%wx%h' "$out/$1.png"; }
# Pixels that differ between two pictures of one size.
differ() {
    local n
    n=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1 || true)
    printf '%.0f' "${n:-999999}" 2>/dev/null || echo 999999
}
# The box W x H + X + Y around every pixel that differs between two pictures.
changed_box() {
    convert "$out/$1.png" "$out/$2.png" -compose difference -composite -threshold 0 -format '%@' info:
}
# True when box $1 (WxH+X+Y) lies inside box $2 and covers at least half of it.
inside_and_most() {
    local a b
    IFS='x+' read -r -a a <<<"$1"
    IFS='x+' read -r -a b <<<"$2"
    [ "${a[2]}" -ge "${b[2]}" ] && [ "${a[3]}" -ge "${b[3]}" ] &&
        [ $((a[2] + a[0])) -le $((b[2] + b[0])) ] && [ $((a[3] + a[1])) -le $((b[3] + b[1])) ] &&
        [ $((a[0] * a[1] * 2)) -ge $((b[0] * b[1])) ]
}
# The window's 16 x 16 icon (_NET_WM_ICON, ARGB) against the drawn icon file,
# within 2 per channel (Qt keeps icons premultiplied in between).
icon_matches() {
    local -a data px
    read -r -a data <<<"$(xprop -id "$1" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^.*= //; s/,//g')"
    [ "${data[0]:-}" = 16 ] && [ "${data[1]:-}" = 16 ] || return 1
    mapfile -t px < <(convert "$2" -depth 8 txt:- | tail -n +2 |
        sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+),([0-9]+)\).*/\4 \1 \2 \3/')
    [ ${#px[@]} = 256 ] || return 1
    local i a r g b v d
    for i in $(seq 0 255); do
        read -r a r g b <<<"${px[$i]}"
        v=${data[$((i + 2))]}
        [ "$a" = 0 ] && [ $((v >> 24)) = 0 ] && continue
        for d in $((a - (v >> 24 & 255))) $((r - (v >> 16 & 255))) $((g - (v >> 8 & 255))) $((b - (v & 255))); do
            [ "${d#-}" -le 2 ] || return 1
        done
    done
}
key() { xdotool windowfocus --sync "$1"; xdotool key "$2"; sleep 0.5; }
click() { xdotool mousemove --window "$1" "$2" "$3"; sleep 0.1; xdotool click 1; sleep 0.4; }

# The same game at 1x and at 2x, side by side, for the pixel comparison.
ZORKIN_SCALE=2 "$game" >"$out/game2.log" 2>&1 &
big=$!
ZORKIN_SCALE=1 "$game" >"$out/game1.log" 2>&1 &
small=$!
wid2=$(game_window "$big")
wid1=$(game_window "$small")
xdotool windowmove --sync "$wid1" 1280 0 >/dev/null

sleep 8  # the intro: two pictures of 3 s each
shot "$wid2" menu2
shot "$wid1" menu1
check "the window shows the program's icon" 'icon_matches "$wid2" "$(dirname "$game")/art/icons/hicolor/16x16/apps/zorkin.png"'
# Reading the icon must not pull in Qt's picture plugins (and libjpeg): they
# stayed in memory for the whole run.
check "no picture plugin is loaded for the icon" '! grep -q "/imageformats/" "/proc/$big/maps"'
check "window at 2x is 1280x960 ($(size_of menu2))" '[ "$(size_of menu2)" = 1280x960 ]'
check "window at 1x is 640x480 ($(size_of menu1))" '[ "$(size_of menu1)" = 640x480 ]'
convert "$out/menu1.png" -sample 200% "$out/menu1_doubled.png"
d=$(differ menu1_doubled menu2)
check "the 2x menu is the 1x menu with every pixel doubled ($d px differ)" '[ "$d" -eq 0 ]'

# F11 in the plain 1x window: fullscreen at 2x as well.
key "$wid1" F11
sleep 0.5
wid1=$(game_window "$small")
shot "$wid1" full_from1
convert "$out/full_from1.png" -crop 1280x960+320+60 +repage "$out/full_from1_picture.png"
d=$(differ full_from1_picture menu2)
check "F11 at 1x: $(size_of full_from1), the 2x picture at (320, 60) ($d px differ)" \
    '[ "$(size_of full_from1)" = 1920x1080 ] && [ "$d" -eq 0 ]'
kill "$small"; small=
sleep 0.3

# The editor at 2x: a new 12 x 10 map typed into the width box, the wall tool.
key "$wid2" e
click "$wid2" 792 74                    # the width box, game pixel (396, 37)
xdotool key ctrl+a; xdotool type --delay 50 12; sleep 0.3
click "$wid2" 72 40                     # "Nový", game pixel (36, 20): the box loses the focus
click "$wid2" 638 512                   # the wider map is a change: "Neukládat", game pixel (319, 256)
click "$wid2" 168 104                   # the wall tool, game pixel (84, 52)
shot "$wid2" editor0
# Column 11 of the 12 columns (game x 400..439) is floor now.
cols=$(convert "$out/editor0.png" -crop 80x80+800+208 +repage -format '%[fx:maxima]' info:)
check "typing 12 into the width box widened the new map" '[ "$cols" != 0 ]'

# The editor's view starts at game row 64, its cells are 40 px. Device pixel
# (319, 287) is the right, lower half of game pixel (159, 143): column 4
# (x 120..159), row 2 (y 104..143). Rounding would give column 5, row 3.
click "$wid2" 319 287
shot "$wid2" editor1
box=$(changed_box editor0 editor1)
check "the wall landed in column 4, row 2 (changed: $box, cell 80x80+240+208)" \
    'inside_and_most "$box" 80x80+240+208'

# Fullscreen: the largest whole factor (2 on 1080 rows), centred on black.
key "$wid2" F11
sleep 0.5
shot "$wid2" full0
check "fullscreen window is 1920x1080 ($(size_of full0))" '[ "$(size_of full0)" = 1920x1080 ]'
convert "$out/full0.png" -crop 1280x960+320+60 +repage "$out/full0_picture.png"
d=$(differ full0_picture editor1)
check "fullscreen shows the 2x picture at (320, 60) ($d px differ)" '[ "$d" -eq 0 ]'
border=$(convert "$out/full0.png" -fill black -draw 'rectangle 320,60 1599,1019' -format '%[fx:maxima]' info:)
check "everything around the picture is black" '[ "$border" = 0 ]'

# Device (719, 427) is game pixel (199, 183): column 5 (x 160..199), row 3 (y 144..183).
click "$wid2" 719 427
shot "$wid2" full1
box=$(changed_box full0 full1)
check "in fullscreen the wall landed in column 5, row 3 (changed: $box, cell 80x80+640+348)" \
    'inside_and_most "$box" 80x80+640+348'

key "$wid2" F11
sleep 0.5
shot "$wid2" back2
check "F11 again gives back the 1280x960 window ($(size_of back2))" '[ "$(size_of back2)" = 1280x960 ]'
check "the game still runs" 'kill -0 "$big"'
checks_done
exit $fail
