#!/usr/bin/env bash
# Installs this build into a temporary prefix, checks every installed file,
# then starts the installed game (moved elsewhere, through a link to its
# launcher) on Qt's offscreen platform.
# usage: install_test.sh CMAKE BUILD_DIR OUTDIR
set -euo pipefail
cmake=$1
build=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
prefix=$out/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$out/install.log"

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

sizes="16 24 32 48 64 128 256"
tiles="back bomb chlop flag laser laserL mask mirror stone wall"
{
    echo bin/zorkin
    echo lib/zorkin/zorkin
    for t in $tiles; do echo "lib/zorkin/gfx/editor_gfx/$t.gif"; done
    echo share/applications/cz.zorkin.Zorkin.desktop
    echo share/metainfo/cz.zorkin.Zorkin.metainfo.xml
    for s in $sizes; do echo "share/icons/hicolor/${s}x$s/apps/zorkin.png"; done
} | sort >"$out/expected.txt"
listing() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||' | sort); }
listing "$prefix" >"$out/installed.txt"
check "exactly the expected files are installed" 'diff -u "$out/expected.txt" "$out/installed.txt"'

check "the program and the launcher are executable" '[ -x "$prefix/lib/zorkin/zorkin" ] && [ -x "$prefix/bin/zorkin" ]'
check "the launcher is a small shell script that execs the program" \
    'head -n 1 "$prefix/bin/zorkin" | grep -qx "#!/bin/sh" && grep -q "^exec .*/zorkin\" \"\$@\"$" "$prefix/bin/zorkin"'
same_tiles=1
for t in $tiles; do cmp -s "$build/gfx/editor_gfx/$t.gif" "$prefix/lib/zorkin/gfx/editor_gfx/$t.gif" || same_tiles=0; done
check "the editor tiles are the build's" '[ $same_tiles = 1 ]'
for s in $sizes; do
    f=$prefix/share/icons/hicolor/${s}x$s/apps/zorkin.png
    got=$(identify -format '%m %wx%h %A' "$f")
    check "icon ${s}x$s is a ${s}x$s PNG with alpha ($got)" '[[ "$got" == "PNG ${s}x$s "[Bb]lend || "$got" == "PNG ${s}x$s True" ]]'
done

desktop=$prefix/share/applications/cz.zorkin.Zorkin.desktop
metainfo=$prefix/share/metainfo/cz.zorkin.Zorkin.metainfo.xml
check "desktop-file-validate passes" 'desktop-file-validate "$desktop"'
check "appstreamcli validate passes" 'appstreamcli validate --no-net "$metainfo" >"$out/appstream.log" 2>&1 || { cat "$out/appstream.log"; false; }'
entry() { grep -m1 "^$1=" "$desktop" | cut -d= -f2-; }
check "the entry is named Zorkin, in English and Czech" \
    '[ "$(entry Name)" = Zorkin ] && [ -n "$(entry "GenericName\[cs\]")" ] && [ -n "$(entry "Comment\[cs\]")" ] && [ -n "$(entry Comment)" ]'
check "the entry starts the launcher on the PATH and shows the installed icon" \
    '[ "$(entry Exec)" = zorkin ] && [ -x "$prefix/bin/$(entry Exec)" ] && [ "$(entry Icon)" = zorkin ]'
check "the metadata launch the desktop entry and name the binary" \
    'grep -q "<launchable type=\"desktop-id\">cz.zorkin.Zorkin.desktop</launchable>" "$metainfo" && grep -q "<binary>zorkin</binary>" "$metainfo"'

# The prefix moves, and the launcher is reached through a link elsewhere.
moved="$out/moved prefix"  # a space on the way, for the launcher's quoting
mv "$prefix" "$moved"
mkdir -p "$out/path"
ln -s "$moved/bin/zorkin" "$out/path/zorkin"
export HOME=$out/home XDG_DATA_HOME=$out/xdg QT_QPA_PLATFORM=offscreen
before=$(listing "$moved")

status=0
ZORKIN_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$out/path/zorkin" >"$out/first.log" 2>&1 || status=$?
check "the installed game paints its first picture and quits cleanly (status $status)" '[ $status = 0 ]'

# The same check fails where the editor's tiles are missing.
mv "$moved/lib/zorkin/gfx" "$out/gfx-away"
status=0
ZORKIN_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$out/path/zorkin" >"$out/no_tiles.log" 2>&1 || status=$?
mv "$out/gfx-away" "$moved/lib/zorkin/gfx"
check "without its tiles the check fails with the game's message (status $status)" \
    '[ $status = 1 ] && grep -q "editor_gfx/chlop.gif" "$out/no_tiles.log"'

"$out/path/zorkin" >"$out/run.log" 2>&1 &
game=$!
sleep 3
check "the installed game is still running after 3 s" 'kill -0 $game 2>/dev/null'
kill -TERM $game 2>/dev/null || true
ended=0
for _ in $(seq 50); do kill -0 $game 2>/dev/null || { ended=1; break; }; sleep 0.1; done
[ $ended = 1 ] || kill -KILL $game 2>/dev/null || true
check "it ends on SIGTERM" '[ $ended = 1 ]'
wait $game 2>/dev/null || true

check "running left the installed files as they were" '[ "$(listing "$moved")" = "$before" ]'
check "no level folder was made at start-up" '[ ! -e "$out/xdg/zorkin" ] && [ ! -e "$out/home/.local/share/zorkin" ]'
[ $fail -eq 0 ] && echo "install: all checks passed"
exit $fail
