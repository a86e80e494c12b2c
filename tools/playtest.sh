#!/usr/bin/env bash
# A playtester's window: the real game under an X server of its own (Xvfb),
# with its own home and data folders, played by keys sent in batches and seen
# through a screenshot taken after each batch.
#
#   tools/playtest.sh start PASSWORD   the game, the level of that password, a screenshot
#   tools/playtest.sh keys MOVES       MOVES: L R U D (one step each), Z (take a step back),
#                                      X (the level again from its start), wN (wait N tenths
#                                      of a second); then a screenshot
#   tools/playtest.sh look L|R|U|D N   hold Shift and press that arrow N times (the view moves
#                                      a square or more a press, and stops at the map's edge), a screenshot,
#                                      then let go (the view returns)
#   tools/playtest.sh shot             a screenshot only
#   tools/playtest.sh stop             ends the game and its X server
#
# PLAYTEST_DIR (default /tmp/zorkin-playtest-$USER) holds the session, the
# game's folders and the screenshots (shot-001.png, ...); each command prints
# the screenshot's path. PLAYTEST_GAME is the game (default build/zorkin).
# The window is 640 x 480: the play view on top, the status line (level,
# steps, time) in the bar at the bottom.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${PLAYTEST_DIR:-/tmp/zorkin-playtest-${USER:-$(id -u)}}
game=${PLAYTEST_GAME:-build/zorkin}
state=$dir/session

die() { echo "playtest: $*" >&2; exit 1; }

# The session's X display, window and processes, written by start.
load() {
    [ -f "$state" ] || die "no game running: tools/playtest.sh start PASSWORD"
    # shellcheck disable=SC1090
    . "$state"
    export DISPLAY
    kill -0 "$game_pid" 2>/dev/null || die "the game has ended; start it again"
}

shot() {
    local n
    n=$(($(find "$dir" -maxdepth 1 -name 'shot-*.png' | wc -l) + 1))
    local file
    file=$(printf '%s/shot-%03d.png' "$dir" "$n")
    sleep 0.3
    import -window "$wid" "$file" 2>/dev/null || import -window root -crop 640x480+0+0 "$file"
    echo "$file"
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.4; }

# One step: the key is taken in the second frame it is down and a step lasts
# a quarter of a second; let go before the step ends, it makes one step.
press() {
    xdotool keydown "$1"
    sleep 0.12
    xdotool keyup "$1"
    sleep 0.45
}

cmd=${1:-}
case "$cmd" in
start)
    password=${2:-}
    [ -n "$password" ] || die "usage: tools/playtest.sh start PASSWORD"
    [ -x "$game" ] || die "no game at $game: build it first (ninja -C build)"
    for tool in Xvfb xdotool import; do command -v $tool >/dev/null || die "$tool is missing (apt-get install xvfb xdotool imagemagick)"; done
    if [ -f "$state" ]; then "$0" stop >/dev/null 2>&1 || true; fi
    mkdir -p "$dir"
    rm -f "$dir"/shot-*.png
    # The game's progress and best solutions go to folders of the session's own.
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
    rm -rf "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || die "Xvfb did not start"
    DISPLAY=:$(head -n 1 "$dir/display")
    export DISPLAY
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    # Sound off: nobody listens in an X server of its own.
    mkdir -p "$XDG_CONFIG_HOME/zorkin"
    echo "sound off" >"$XDG_CONFIG_HOME/zorkin/settings"
    setsid "$game" >"$dir/game.log" 2>&1 </dev/null &
    game_pid=$!
    wid=
    for _ in $(seq 200); do
        wid=$(xdotool search --onlyvisible --name '^Zorkin$' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || die "no game window"
    printf 'DISPLAY=%s\nxvfb_pid=%s\ngame_pid=%s\nwid=%s\n' "$DISPLAY" "$xvfb_pid" "$game_pid" "$wid" >"$state"
    sleep 8                 # the intro
    click 319 180           # "Start hry"
    click 300 228           # "Vložit heslo"
    click 300 195           # the password box
    xdotool type --delay 60 "$password"
    sleep 0.3
    click 300 276           # "Potvrdit heslo"
    sleep 2
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    shot
    ;;
keys)
    load
    moves=${2:-}
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    i=0
    while [ $i -lt ${#moves} ]; do
        c=${moves:$i:1}
        i=$((i + 1))
        case "$c" in
        L) press Left ;;
        R) press Right ;;
        U) press Up ;;
        D) press Down ;;
        Z) press z ;;
        X) press r ;;
        w)
            n=
            while [ $i -lt ${#moves} ] && [[ ${moves:$i:1} =~ [0-9] ]]; do n=$n${moves:$i:1}; i=$((i + 1)); done
            [ -n "$n" ] || die "w needs a number of tenths of a second"
            sleep "$(awk -v n="$n" 'BEGIN {print n / 10}')"
            ;;
        ' ' | ',') ;;
        *) die "unknown move '$c' (L R U D Z X wN)" ;;
        esac
    done
    shot
    ;;
look)
    load
    case "${2:-}" in
    L) key=Left ;; R) key=Right ;; U) key=Up ;; D) key=Down ;;
    *) die "usage: tools/playtest.sh look L|R|U|D N" ;;
    esac
    n=${3:-3}
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool keydown shift
    sleep 0.1
    for _ in $(seq "$n"); do xdotool keydown "$key"; sleep 0.1; xdotool keyup "$key"; sleep 0.15; done
    shot
    xdotool keyup shift
    sleep 0.5
    ;;
shot)
    load
    shot
    ;;
stop)
    if [ -f "$state" ]; then
        # shellcheck disable=SC1090
        . "$state"
        kill "$game_pid" 2>/dev/null || true
        kill "$xvfb_pid" 2>/dev/null || true
        rm -f "$state"
    fi
    echo "stopped"
    ;;
*)
    sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
