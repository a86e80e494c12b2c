#!/usr/bin/env bash
# --record DIR: a folder no file can be written into is refused at start, with
# the folder named and a failure status, instead of a whole game of recordings
# lost with exit 0. As root (whom folder rights do not stop) the game runs as
# nobody there; a writable folder starts the game as it is.
# usage: record_folder_test.sh GAME OUTDIR
set -euo pipefail
game=$1
out=$2
rm -rf "$out"
mkdir -p "$out/ro" "$out/rw" "$out/xdg"
chmod 555 "$out/ro"
chmod 777 "$out/xdg"
chmod o+x "$out"
as_user=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
export QT_QPA_PLATFORM=offscreen ZORKIN_EXIT_AFTER_FIRST_FRAME=1 HOME=$out/xdg XDG_CONFIG_HOME=$out/xdg XDG_DATA_HOME=$out/xdg
fail=0
status=0
timeout 60 "${as_user[@]}" "$game" --record "$out/ro" >"$out/ro.log" 2>&1 || status=$?
cat "$out/ro.log"
if [ "$status" != 2 ] || ! grep -q "no file can be written into $out/ro" "$out/ro.log"; then
    echo "FAIL: a read-only --record folder is refused at start (exit $status)"
    fail=1
else
    echo "ok: a read-only --record folder is refused at start"
fi
status=0
timeout 60 "$game" --record "$out/rw" >"$out/rw.log" 2>&1 || status=$?
if [ "$status" != 0 ]; then
    cat "$out/rw.log"
    echo "FAIL: a writable --record folder starts the game (exit $status)"
    fail=1
else
    echo "ok: a writable --record folder starts the game"
fi
exit $fail
