#!/usr/bin/env bash
# The sounds reach a real audio server: a PulseAudio server of the test's own
# with a null sink, whose monitor the test records while the game runs its
# menus and the hero walks. Then, with nothing to hear, the game's stream is
# closed (an idle game keeps no audio running). Skipped (77) without
# PulseAudio's server and tools.
# usage: real_window_sound_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
for tool in pulseaudio parec pactl; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "$0")/xvfb_lib.sh"
game_pid=
rec_pid=
ends_with_test game_pid rec_pid
xvfb_start "$out" 1024x768

# A sound server of the test's own, ended with it.
export XDG_RUNTIME_DIR=$out/run
export PULSE_RUNTIME_PATH=$out/run/pulse
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pulse_end() { pulseaudio --kill 2>/dev/null || true; xvfb_cleanup; }
trap pulse_end EXIT
pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=yes \
    --load="module-null-sink sink_name=heard" --load="module-native-protocol-unix" 2>"$out/pulse.log"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "FAIL: the test's sound server did not start"; cat "$out/pulse.log"; exit 1; }
pactl set-default-sink heard

parec -d heard.monitor --raw --format=s16le --channels=1 --rate=22050 >"$out/heard.raw" &
rec_pid=$!

start_new_game "$out" "$game"
xdotool key --delay 400 Left Left
sleep 2.5   # the last step's sound and its silence run out, the stream stops
streams=$(pactl list short sink-inputs | wc -l)
kill "$rec_pid"; wait "$rec_pid" 2>/dev/null || true; rec_pid=
kill -0 "$game_pid" || { echo "FAIL: the game ended"; exit 1; }
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=

# The loudest sample heard, and how many samples were above a whisper.
read -r peak loud < <(od -An -td2 -v "$out/heard.raw" | awk '
    {for (i = 1; i <= NF; i++) {v = $i < 0 ? -$i : $i; if (v > m) m = v; if (v > 500) n++}}
    END {print m + 0, n + 0}')
echo "heard: $(stat -c %s "$out/heard.raw") bytes, peak $peak, $loud samples above 500"
check "the game found the sound server (no line about silence)" "! grep -q 'silent' '$out/game.log'"
check "the clicks and steps were heard" "[ '$peak' -gt 2000 ] && [ '$loud' -gt 500 ]"
check "no sound is clipped at the top of the range" "[ '$peak' -lt 32767 ]"
check "with nothing to hear, the game keeps no stream open" "[ '$streams' -eq 0 ]"
checks_done
exit $fail
