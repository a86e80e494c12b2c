#!/usr/bin/env bash
# Message boxes in the real window under Xvfb (no window manager):
# 1. a fatal box (a play frame meeting damaged data) stays on screen, the
#    program waits for it, and after OK it ends with a non-zero status;
# 2. a box open while F11 switches to fullscreen and back stays above the
#    game's window.
# usage: real_window_boxes.sh GAME FATAL_FRAME_PROGRAM OUTDIR
set -euo pipefail
game=$1
fatal=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/xvfb_lib.sh"
pid=
ends_with_test pid
xvfb_start "$out" 1024x768

shot() { import -window root "$out/$1.png"; }
# True when window $1 lies above window $2: xwininfo lists the root's children top first.
above() {
    local order
    order=$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ')
    local a b i=0 id
    for id in $order; do
        i=$((i + 1))
        [ $((id)) = $(($1)) ] && a=$i
        [ $((id)) = $(($2)) ] && b=$i
    done
    [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -lt "$b" ]
}

# ---- 1. the fatal box ----
"$fatal" >"$out/fatal.log" 2>&1 &
pid=$!
box=$(window_of chyba "$pid" 100)
check "the fatal box \"chyba\" appears" '[ -n "$box" ]'
sleep 2
check "the program still runs 2 s later" 'kill -0 "$pid" 2>/dev/null'
check "the box is still shown 2 s later" '[ -n "$(window_of chyba "$pid" 5)" ]'
shot fatal_box
if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
fi
status=
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    check "the program ends after OK" false
else
    wait "$pid" && status=0 || status=$?
    check "the program ends after OK with a failure status (got $status)" '[ "$status" -ne 0 ]'
fi
pid=

# ---- 2. a box across F11 ----
"$game" >"$out/game.log" 2>&1 &
pid=$!
wid=$(window_of Zorkin "$pid" 200)
[ -n "$wid" ] || { echo "FAIL: no game window"; exit 1; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }
sleep 8                                   # the intro
xdotool windowfocus --sync "$wid"
xdotool key e; sleep 0.5                  # the editor
click 100 20                              # "Otevřít"
click 432 361                             # the name box
xdotool key ctrl+a BackSpace; sleep 0.3
click 392 404                             # "Otevřít" in the dialog: no name given
box=$(window_of chyba "$pid" 50)
check "the editor's box appears" '[ -n "$box" ]'
xdotool key F11; sleep 1.5
full=$(window_of Zorkin "$pid" 20)
shot box_over_fullscreen
check "the box stays above the fullscreen window" '[ -n "$box" ] && [ -n "$full" ] && above "$box" "$full"'
xdotool key F11; sleep 1.5
normal=$(window_of Zorkin "$pid" 20)
shot box_over_window
check "the box stays above the window after F11 again" '[ -n "$box" ] && [ -n "$normal" ] && above "$box" "$normal"'
[ -n "$box" ] && { xdotool windowfocus --sync "$box" 2>/dev/null || true; xdotool key Return; }
sleep 0.5
check "the game goes on after the box" 'kill -0 "$pid" 2>/dev/null && [ -z "$(window_of chyba "$pid" 5)" ]'

checks_done
exit $fail
