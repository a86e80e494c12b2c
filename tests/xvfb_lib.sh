# Sourced by the real-window tests: an X server of their own, ended with the
# test together with the test's processes and files, the game's window found by
# process, and checks counted into the closing line.

xvfb=
exit_pid_vars=()
exit_files=()
# ends_with_test NAME...: the processes whose ids these variables hold when the
# test exits are ended then (an empty variable is skipped).
ends_with_test() { exit_pid_vars+=("$@"); }
# removed_with_test FILE...: files the test leaves that must not outlive it.
removed_with_test() { exit_files+=("$@"); }
xvfb_cleanup() {
    local v
    for v in "${exit_pid_vars[@]}"; do
        [ -n "${!v:-}" ] && kill "${!v}" 2>/dev/null || true
    done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    [ ${#exit_files[@]} -eq 0 ] || rm -f "${exit_files[@]}"
}
trap xvfb_cleanup EXIT

# xvfb_start OUTDIR WxH [Xvfb options...]: starts Xvfb on a free display that
# it picks and names itself, so parallel runs never collide, and sets DISPLAY
# and $xvfb. -noreset keeps it from resetting (and refusing clients) each time
# its last client leaves.
xvfb_start() {
    local out=$1 size=$2
    shift 2
    # The game keeps the player's progress in the user's folders: a test's
    # play goes to folders of its own, never to the home of whoever runs it,
    # and starts from none: a run before must not leave progress behind.
    export XDG_CONFIG_HOME=$out/xdg-config
    export XDG_DATA_HOME=$out/xdg-data
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    rm -f "$out/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$out/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    [ -s "$out/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=:$(head -n 1 "$out/display")
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# window_of TITLE PID TENTHS: the visible window of process PID titled TITLE
# (Qt makes more than one X window with it), empty when none shows within
# TENTHS tenths of a second.
window_of() {
    local w
    for _ in $(seq "$3"); do
        for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return; }
        done
        sleep 0.1
    done
}

# start_new_game OUTDIR GAME [ARGS...]: starts the game with its paint log in
# OUTDIR/paints.log, sets $game_pid and $wid, and plays from the intro through
# "Start hry", "Nová hra" and the story until level 0 paints; the window has
# the keyboard then. The caller has put game_pid in ends_with_test.
start_new_game() {
    local out=$1 game=$2
    shift 2
    ZORKIN_PAINT_LOG=$out/paints.log "$game" "$@" >"$out/game.log" 2>&1 &
    game_pid=$!
    wid=$(window_of Zorkin "$game_pid" 200)
    [ -n "$wid" ] || { echo "FAIL: no window titled Zorkin"; exit 1; }
    sleep 8                                                      # the intro
    xdotool mousemove --window "$wid" 319 180 click 1; sleep 0.3  # "Start hry"
    xdotool mousemove --window "$wid" 319 204 click 1; sleep 0.3  # "Nová hra"
    for _ in $(seq 40); do   # the story's 15 s, then the play view paints
        grep -q '^paint' "$out/paints.log" 2>/dev/null && break
        sleep 0.5
    done
    sleep 1
    xdotool windowfocus --sync "$wid"
}

fail=0
passed=0
failed=0
# check TEXT CONDITION: prints ok or FAIL with TEXT; `checks_done` prints the count.
check() {
    if eval "$2"; then
        echo "ok: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1"
        fail=1
        failed=$((failed + 1))
    fi
}
checks_done() { echo "$passed passed, $failed failed"; }
