#!/usr/bin/env python3
"""The web build in a real browser (headless Chromium through chromedriver),
checked against the desktop build.

usage: browser_test.py WEB_BUILD DESKTOP_BUILD OUTDIR

- bring over: a level kept by an earlier version of the page (IDBFS) is there.
- play: the page loads with no console error, goes through the menus into
  level 0 and walks; the play view on the page is then compared, pixel for
  pixel, with the desktop's after the same frames (the level tool replays the
  page's recording of the level and writes its view).
- files: the progress and a level file uploaded to the page are kept across
  visits (IndexedDB); the level downloads byte for byte and the editor opens
  it; a missing one is said in a message box; leaving the page with a changed
  map asks "Uložit změny?".
- files also: uploads the editor could not open (empty, 5 MB of noise, cut short,
  the hero outside the map) are refused with the reason; "Smazat" deletes a level.
- waits: "Soubory" opened before the stored files are read says so and takes
  no upload, and lists them once they are read.
- tabs: two tabs save different levels and progress at once; each sees the
  other's level, and after both are closed both levels and the progress of both
  are there.
- leave: a link that turns out a download runs the leave handler, and the game
  goes on.
- layout: windows smaller than the game show all of it; "Soubory" never covers it.
- loading: a missing zorkin.wasm is said on the page, with "Zkusit znovu".
- sets: a Sokoban file picked with "Importovat…" in "Sady úrovní" is kept as a
  set in the browser's storage and its level list shows; a level with a stone
  on its goal from the start is played and won, and its record is kept.
- replay: every built-in level's stored solution replayed in the browser ends
  as it does on the desktop (outcome, steps, frames and state hash).
Prints the start-up times and the page's sizes; the last line counts passes and failures.
"""
import base64
import gzip
import random
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
S_BACK = 1  # the play view's surface


def label(text):
    return f"//div[contains(@class,'label') and normalize-space(.)='{text}']"


def visible_label(text):
    """A script: true once a label with this text is on top where it stands (nothing covers its middle)."""
    return (f"return [...document.querySelectorAll('.label')].some(e => {{ if (e.textContent.trim() !== {text!r}) "
            "return false; const r = e.getBoundingClientRect(); "
            "return e.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)); })")


def console_errors_before(browser):
    """The console's errors since the last look (the page itself may be gone)."""
    return [m for level, m in browser.console() if level == 'SEVERE']


def console_errors(browser):
    return [m for level, m in browser.console() if level == 'SEVERE'] + browser.js('return window.zorkinErrors || []')


def check_play(browser, url, desktop, out, failures):
    browser.open(url + 'index.html')
    times = browser.wait_for('return window.ZorkinUI && ZorkinUI.times.firstPaint && ZorkinUI.times', 60, 'the first frame')
    print(f"start-up: runtime ready {times['runtime']:.0f} ms, first frame (the intro) {times['firstPaint']:.0f} ms "
          "after the page began loading")
    # Every picture, the editor's tiles too, comes with the page: the start says nothing in a box.
    if browser.js('return ZorkinUI.boxOpen'):
        failures.append('play: the start showed a message: ' +
                        browser.js("return document.getElementById('box-text').textContent"))
    # The intro's two pictures skipped one by one: the menu's first frame follows.
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'), ('pause', 100),
                 ('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
    browser.wait_for(visible_label('Start hry'), 30, 'the main menu')
    menu_ms = browser.js('return performance.now()')
    print(f'start-up: the main menu shown by {menu_ms:.0f} ms with the intro skipped at once')
    browser.screenshot(os.path.join(out, 'menu.png'))
    # Nothing moves in the menu: the page asks for no animation frame, and the game is not woken.
    browser.js("window.zorkinFrames = 0; const ask = window.requestAnimationFrame.bind(window);"
               "window.requestAnimationFrame = f => { window.zorkinFrames += 1; return ask(f); }; ZorkinUI.wakes = 0;")
    time.sleep(2)
    frames, wakes = browser.js('return [window.zorkinFrames, ZorkinUI.wakes]')
    print(f'idle: the main menu at rest for 2 s: {frames} animation frames asked, the game woken {wakes} times')
    # Only the game's own timers may wake it (a few times a second), never the screen's 60 frames a second.
    if frames > wakes or frames > 10 or wakes > 10:
        failures.append(f'idle: the main menu at rest asks for {frames} animation frames and wakes the game {wakes} times')
    # The help's long text is set smaller until it fits its label, as on the desktop.
    browser.click(label('Pomoc'))
    browser.wait_for(visible_label('Klávesy'), 10, 'the help page')
    cut = browser.js("return [...document.querySelectorAll('.label')].filter(e => e.offsetParent !== null && "
                     "e.firstChild.offsetHeight > e.clientHeight + 1).map(e => e.textContent.slice(0, 40))")
    browser.screenshot(os.path.join(out, 'help.png'))
    if cut:
        failures.append(f'play: labels whose text is cut on the help page: {cut}')
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
    browser.wait_for(visible_label('Start hry'), 10, 'the main menu again')
    browser.click(label('Start hry'))
    browser.wait_for(visible_label('Nová hra'), 10, 'the "Start hry" panel')
    browser.click(label('Nová hra'))
    time.sleep(0.5)
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'))  # the story
    browser.wait_for(f"return ZorkinUI.surfaces[{S_BACK}].box.style.display !== 'none'", 30, 'the play view')
    time.sleep(0.5)
    browser.keys(('down', 'Left'), ('pause', 700), ('up', 'Left'), ('pause', 300),
                 ('down', 'Right'), ('pause', 300), ('up', 'Right'))
    time.sleep(1.0)
    heard = browser.js('return ZorkinUI.heard')
    print(f'play: sounds heard while walking: {" ".join(heard)}')
    if 'step' not in heard:
        failures.append('play: walking made no step sound')
    # The clock stops: the frame on the page is the one the recording ends with.
    browser.js('Module._zorkin_hold(1)')
    time.sleep(0.3)
    recording = browser.js('return UTF8ToString(Module._zorkin_recording())')
    rect = browser.js(f'const r = ZorkinUI.surfaces[{S_BACK}].canvas.getBoundingClientRect();'
                      'return [r.left, r.top, r.width, r.height, window.devicePixelRatio]')
    shot = os.path.join(out, 'level0.png')
    browser.screenshot(shot)
    errors = console_errors(browser)
    if errors:
        failures.append(f'play: the console reported errors: {errors}')
    rec_path = os.path.join(out, 'level0.rec')
    with open(rec_path, 'w') as f:
        f.write(recording)
    frames = sum(int(line.split()[0]) for line in recording.splitlines() if re.match(r'^\d+ ', line))
    desk = os.path.join(out, 'level0_desktop.ppm')
    r = subprocess.run([os.path.join(desktop, 'zorkin-level'), 'replay', '--demo', rec_path, '--view', desk],
                       capture_output=True, text=True)
    if r.returncode != 0:
        failures.append(f'play: the desktop replay of the page\'s recording failed: {r.stderr.strip()}')
        return
    left, top, width, height, dpr = rect
    if (width, height, dpr) != (640, 416, 1):
        failures.append(f'play: the play view is {width} x {height} at ratio {dpr}, not 640 x 416 at 1')
        return
    crop = f'640x416+{round(left)}+{round(top)}'
    page_view = os.path.join(out, 'level0_page.png')
    subprocess.run(['convert', shot, '-crop', crop, '+repage', page_view], check=True)
    diff = subprocess.run(['compare', '-metric', 'AE', page_view, desk, os.path.join(out, 'level0_diff.png')],
                          capture_output=True, text=True).stderr.strip()
    moved = subprocess.run(['compare', '-metric', 'AE', os.path.join(out, 'menu.png'), shot, 'null:'],
                           capture_output=True, text=True).stderr.strip()
    print(f'play: {frames} frames walked in level 0; play view vs desktop: {diff} pixels differ')
    if diff != '0':
        failures.append(f'play: the play view differs from the desktop\'s in {diff} pixels (see {out})')
    # A window twice as large: the page is enlarged by 2, every pixel a sharp 2 x 2 block.
    browser.call('POST', '/window/rect', {'width': 1500, 'height': 1300})
    browser.wait_for('return ZorkinUI.scale === 2', 10, 'the page enlarged by 2')
    rect = browser.js(f'const r = ZorkinUI.surfaces[{S_BACK}].canvas.getBoundingClientRect();'
                      'return [r.left, r.top, r.width, r.height]')
    big = os.path.join(out, 'level0_x2.png')
    browser.screenshot(big)
    subprocess.run(['convert', big, '-crop', f'1280x832+{round(rect[0])}+{round(rect[1])}', '+repage', big], check=True)
    subprocess.run(['convert', desk, '-sample', '200%', os.path.join(out, 'level0_desktop_x2.png')], check=True)
    diff2 = subprocess.run(['compare', '-metric', 'AE', big, os.path.join(out, 'level0_desktop_x2.png'), 'null:'],
                           capture_output=True, text=True).stderr.strip()
    print(f'play: enlarged by 2 ({rect[2]:.0f} x {rect[3]:.0f}): {diff2} pixels differ from the desktop view doubled')
    if diff2 != '0':
        failures.append(f'play: the view enlarged by 2 differs from the desktop\'s doubled in {diff2} pixels')
    browser.call('POST', '/window/rect', {'width': 800, 'height': 720})
    if not frames or 'R' not in recording and 'L' not in recording:
        failures.append('play: the recording holds no walking')
    if moved == '0':
        failures.append('play: the page did not change from the menu')


def check_bring_over(browser, url, desktop, out, failures):
    """A level an earlier version of the page kept (Emscripten's IDBFS: a database per folder) is there on the
    first visit of this one."""
    level = os.path.join(out, 'stara.bin')
    subprocess.run([os.path.join(desktop, 'zorkin-level'), 'export', '--builtin', '5', level], check=True)
    with open(level, 'rb') as f:
        want = base64.b64encode(f.read()).decode()
    browser.open(url + 'sounds/')  # a page of the same address, before the game's first visit
    browser.js("const r = indexedDB.open('/zorkin/data', 21);"
               "r.onupgradeneeded = () => r.result.createObjectStore('FILE_DATA');"
               "r.onsuccess = () => { const tx = r.result.transaction('FILE_DATA', 'readwrite');"
               f"  const bytes = Uint8Array.from(atob('{want}'), c => c.charCodeAt(0));"
               "  tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 16877}, '/zorkin/data');"
               "  tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206, contents: bytes}, '/zorkin/data/stara.txt');"
               "  tx.oncomplete = () => { r.result.close(); window.zorkinOld = true; }; };")
    browser.wait_for('return window.zorkinOld', 10, 'the old database')
    browser.console()  # the folder's page asked for an icon there is none of: not the game's error
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files')
    got = stored(browser, '/zorkin/data/stara.txt')
    print(f'bring over: a level kept by the page before is {"there" if got == want else "missing"} on the first visit')
    if got != want:
        failures.append('bring over: the level an earlier version of the page kept is lost')


def check_files(browser, url, desktop, out, failures):
    """A level file uploaded is kept across visits, downloads byte for byte, and the editor opens it."""
    level = os.path.join(out, 'moje.txt')
    subprocess.run([os.path.join(desktop, 'zorkin-level'), 'export', '--builtin', '3', level], check=True)
    with open(level, 'rb') as f:
        want = base64.b64encode(f.read()).decode()
    size = subprocess.run([os.path.join(desktop, 'zorkin-level'), 'unpack', '--builtin', '3'], capture_output=True,
                          text=True).stdout
    width, height = re.search(r'^size (\d+) (\d+)', size, re.M).groups()
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files')
    # The play before (level 0 started) is in the player's progress on this visit.
    progress = browser.js("try { return new TextDecoder().decode(FS.readFile('/persist/config/zorkin/progress.txt')); }"
                          "catch (e) { return ''; }")
    if 'reached 0' not in progress:
        failures.append(f'files: the progress of the visit before is not kept ("{progress}")')
    browser.click("//button[@id='files-button']")
    browser.type("//input[@id='files-upload']", level)
    browser.wait_for("return document.getElementById('files-note').textContent.includes('moje.txt')", 10, 'the upload')
    # A name the editor could not save under (too long for its temporary file) is refused, and no file is made.
    long_name = 'x' * 248 + '.txt'
    with open(os.path.join(out, long_name), 'wb') as f:
        f.write(b'\0')
    browser.type("//input[@id='files-upload']", os.path.join(out, long_name))
    browser.wait_for("return document.getElementById('files-note').textContent.includes('nepovolené jméno')", 10,
                     'the refused upload')
    if browser.js(f"return FS.analyzePath('/zorkin/data/{long_name}').exists"):
        failures.append('files: an upload under a name the editor refuses was written')
    # The editor's rules for names, from the game's own code: tmp_map is the test
    # run's, a name is trimmed and its .txt not doubled.
    for upload, stored in (('tmp_map.txt', None), (' mezery .txt', 'mezery.txt'), ('dvakrat.txt.txt', 'dvakrat.txt')):
        with open(os.path.join(out, upload), 'wb') as f:
            f.write(base64.b64decode(want))
        browser.js("document.getElementById('files-note').textContent = ''")
        browser.type("//input[@id='files-upload']", os.path.join(out, upload))
        browser.wait_for("return document.getElementById('files-note').textContent !== ''", 10, f'the upload of {upload}')
        written = browser.js("return FS.readdir('/zorkin/data')")
        if stored is None and any(n.startswith('tmp_map') for n in written):
            failures.append(f'files: {upload!r} was written')
        if stored is not None and stored not in written:
            failures.append(f'files: {upload!r} is not kept as {stored} ({written})')
    # Files the editor could not open are refused with its reason, and nothing is kept of them.
    good = base64.b64decode(want)
    subprocess.run([os.path.join(desktop, 'zorkin-level'), 'export', '--builtin', '0', os.path.join(out, 'level0.bin')],
                   check=True)
    with open(os.path.join(out, 'level0.bin'), 'rb') as f:
        hero_out = bytearray(f.read())
    hero_out[6:8] = bytes([12, 5])  # column 12 of a map 10 wide
    noise = random.Random(34).randbytes(5 * 1024 * 1024)
    for upload, content, reason in (('prazdny.txt', b'', 'příliš krátký'),
                                    ('sum.txt', noise, 'větší než 37 x 37'),
                                    ('useknuty.txt', good[:len(good) // 2], 'příliš krátký'),
                                    ('hrdina.txt', bytes(hero_out), 'start hrdiny leží mimo mapu')):
        with open(os.path.join(out, upload), 'wb') as f:
            f.write(content)
        browser.js("document.getElementById('files-note').textContent = ''")
        browser.type("//input[@id='files-upload']", os.path.join(out, upload))
        said = browser.wait_for("return document.getElementById('files-note').textContent", 20, f'the upload of {upload}')
        listed = browser.js("return [...document.querySelectorAll('#files-list a')].map(a => a.textContent)")
        print(f'files: {upload} ({len(content)} bytes): "{said}"')
        if 'nenahráno' not in said or reason not in said:
            failures.append(f'files: {upload} is not refused with its reason ("{said}")')
        if upload in listed or browser.js(f"return FS.analyzePath('/zorkin/data/{upload}').exists"):
            failures.append(f'files: the refused {upload} was kept')
    # "Smazat" in "Soubory" deletes a level; the next visit does not bring it back.
    browser.js('window.confirm = () => true')
    browser.click("//ul[@id='files-list']/li[a[text()='mezery.txt']]/button")
    browser.wait_for("return !FS.analyzePath('/zorkin/data/mezery.txt').exists && "
                     "![...document.querySelectorAll('#files-list a')].some(a => a.textContent === 'mezery.txt')", 10,
                     'the level deleted')
    browser.open(url + 'index.html')  # a second visit
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files')
    kept = browser.js("try { return btoa(String.fromCharCode(...FS.readFile('/zorkin/data/moje.txt'))); }"
                      "catch (e) { return 'none'; }")
    if kept != want:
        failures.append('files: the uploaded level is not kept as it was across a visit')
    if browser.js("return FS.analyzePath('/zorkin/data/mezery.txt').exists"):
        failures.append('files: a level deleted in "Soubory" is back on the next visit')
    # The download hands the browser the file's bytes under its name.
    browser.js("HTMLAnchorElement.prototype.click = function () {"
               "  const name = this.download;"
               "  fetch(this.href).then(r => r.arrayBuffer()).then(b => {"
               "    window.zorkinDownload = [name, btoa(String.fromCharCode(...new Uint8Array(b)))]; }); };")
    browser.click("//button[@id='files-button']")
    browser.click("//ul[@id='files-list']/li/a[text()='moje.txt']")
    got = browser.wait_for('return window.zorkinDownload', 10, 'the download')
    if got != ['moje.txt', want]:
        failures.append(f'files: the download is not the level file as uploaded ({got[0]})')
    browser.click("//button[@id='files-close']")
    # The editor opens it: no message, the size boxes show its size.
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'), ('pause', 200),
                 ('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
    browser.wait_for(visible_label('Start hry'), 30, 'the main menu')
    browser.keys(('down', 'e'), ('pause', 50), ('up', 'e'))
    browser.wait_for("return [...document.querySelectorAll('button')].some(b => b.textContent === 'Otevřít' && "
                     "b.offsetParent !== null)", 20, 'the editor')
    browser.click("(//button[text()='Otevřít'])[1]")
    time.sleep(0.3)
    # The open dialog's name box starts empty (the test run's tmp_map is no name to offer).
    browser.wait_for("const e = [...document.querySelectorAll('input.textbox')].find(e => e.offsetParent !== null "
                     "&& e.value === ''); if (e) e.id = 'open-name'; return !!e", 10, 'the open dialog')
    browser.type("//input[@id='open-name']", 'moje\ue007', clear=True)
    time.sleep(0.5)
    boxes = browser.js("return [...document.querySelectorAll('input.textbox')].filter(e => e.offsetParent !== null)"
                       ".map(e => e.value)")
    message = browser.js("return ZorkinUI.boxOpen && document.getElementById('box-text').textContent")
    browser.screenshot(os.path.join(out, 'editor_opened.png'))
    print(f'files: uploaded, kept, downloaded; the editor opened it with size boxes {boxes}')
    if message:
        failures.append(f'files: opening the uploaded level said "{message}"')
    if boxes[:2] != [width, height]:
        failures.append(f'files: the editor shows size {boxes[:2]}, the level is {width} x {height}')
    # A name with no level behind it: the game's message in a box on the page, closed with Enter.
    browser.click("(//button[text()='Otevřít'])[1]")
    browser.wait_for("const e = [...document.querySelectorAll('input.textbox')].find(e => e.offsetParent !== null "
                     "&& e.value === 'moje'); if (e) e.id = 'open-name-2'; return !!e", 10, 'the open dialog again')
    browser.type("//input[@id='open-name-2']", 'nic\ue007', clear=True)
    message = browser.wait_for("return ZorkinUI.boxOpen && getComputedStyle(document.getElementById('veil')).display !== 'none' "
                               "&& document.getElementById('box-text').textContent", 10, 'the message box')
    browser.screenshot(os.path.join(out, 'message_box.png'))
    browser.keys(('down', 'Enter'), ('pause', 50), ('up', 'Enter'))
    closed = browser.wait_for('return !ZorkinUI.boxOpen', 10, 'the message box to close')
    print(f'files: a missing level says "{message}" in a box; Enter closes it')
    if 'neexistuje' not in message or not closed:
        failures.append(f'files: opening a missing level said "{message}"')
    # A wall placed, then the page left: it stays, and the game asks about the change.
    browser.js("[...document.querySelectorAll('button')].find(b => b.textContent === 'Zrušit' && "
               "b.offsetParent !== null).click(); document.querySelectorAll('button.tool')[2].click();")
    x, y = browser.js("const r = document.getElementById('game').getBoundingClientRect(); return [r.left, r.top]")
    browser.call('POST', '/actions', {'actions': [{'type': 'pointer', 'id': 'mouse', 'actions': [
        {'type': 'pointerMove', 'x': round(x) + 150, 'y': round(y) + 150},
        {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}]}]})
    time.sleep(0.3)
    # The editor on the page as on the desktop: a drag paints a wall line, Ctrl+Z
    # takes the stroke back, Ctrl+Y brings it again, the right button erases.
    view = lambda: browser.js("return ZorkinUI.surfaces[1].canvas.toDataURL()")

    def drag(button, y_off):
        steps = [{'type': 'pointerMove', 'x': round(x) + 60, 'y': round(y) + y_off}, {'type': 'pointerDown', 'button': button}]
        steps += [{'type': 'pointerMove', 'x': round(x) + 60 + 40 * i, 'y': round(y) + y_off, 'duration': 30} for i in range(1, 7)]
        steps += [{'type': 'pointerUp', 'button': button}]
        browser.call('POST', '/actions', {'actions': [{'type': 'pointer', 'id': 'mouse', 'actions': steps}]})
        time.sleep(0.4)

    def ctrl(key):
        browser.keys(('down', 'Control'), ('down', key), ('pause', 50), ('up', key), ('up', 'Control'))
        time.sleep(0.4)

    before = view()
    drag(0, 230)
    dragged = view()
    ctrl('z')
    undone = view()
    ctrl('y')
    redone = view()
    drag(2, 230)
    erased = view()
    browser.screenshot(os.path.join(out, 'editor_drawn.png'))
    print(f'editor: drag changed the view {dragged != before}, Ctrl+Z back {undone == before}, '
          f'Ctrl+Y again {redone == dragged}, right button erased {erased != dragged}')
    if dragged == before or undone != before or redone != dragged or erased == dragged:
        failures.append('editor: a drag, Ctrl+Z, Ctrl+Y and the right button do not work on the page')
    stays = browser.js('return Module._zorkin_leaving()')
    time.sleep(0.3)
    asked = browser.js(visible_label('Uložit změny?'))
    print(f'files: leaving the page with a changed map: stays {stays}, asks "Uložit změny?" {asked}')
    if stays != 1 or not asked:
        failures.append('files: leaving the page with unsaved changes does not ask "Uložit změny?"')
    browser.js("[...document.querySelectorAll('button')].find(b => b.textContent === 'Neukládat').click()")


def stored(browser, path):
    """A file of the page's memory as base64, or 'none'."""
    return browser.js(f"try {{ return btoa(String.fromCharCode(...FS.readFile('{path}'))); }} catch (e) {{ return 'none'; }}")


def settled(browser, what):
    """Waits until the tab has written what it changed."""
    browser.wait_for('return ZorkinUI.mounted && !ZorkinStore.flushing && ZorkinStore.dirty.size === 0', 20, what)


def check_tabs(browser, url, desktop, out, failures):
    """Two tabs open at once save different levels and progress; each sees the other's level, and with both
    closed the page opened again has both levels and the progress of both."""
    files = {}
    for name, n in (('a1', 1), ('b1', 2)):
        path = os.path.join(out, name + '.txt')
        subprocess.run([os.path.join(desktop, 'zorkin-level'), 'export', '--builtin', str(n), path], check=True)
        with open(path, 'rb') as f:
            files[name] = (path, base64.b64encode(f.read()).decode())
    progress = {'a1': 'zorkin progress 1\nreached 7\nlevel 2 steps 50 secs 9\n',
                'b1': 'zorkin progress 1\nreached 3\nlevel 4 steps 60 secs 10\n'}
    home = browser.tab()
    browser.open('about:blank')
    tabs = {}
    for name in files:
        tabs[name] = browser.new_tab()
        browser.open(url + 'index.html')
        browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, f'the stored files in tab {name}')
    for name, (path, _) in files.items():
        browser.to_tab(tabs[name])
        browser.click("//button[@id='files-button']")
        browser.type("//input[@id='files-upload']", path)
        browser.wait_for(f"return document.getElementById('files-note').textContent.includes('{name}.txt')", 10,
                         f'the upload in tab {name}')
        browser.js(f"FS.mkdirTree('/persist/config/zorkin'); FS.writeFile('/persist/config/zorkin/progress.txt', "
                   f"{progress[name]!r})")
        settled(browser, f'tab {name} to write')
    # Each tab sees the level the other saved, in its "Soubory" too.
    for name, other in (('a1', 'b1'), ('b1', 'a1')):
        browser.to_tab(tabs[name])
        try:
            browser.wait_for(f"return [...document.querySelectorAll('#files-list a')].some(a => a.textContent === "
                             f"'{other}.txt')", 10, f'{other}.txt in tab {name}')
        except AssertionError as e:
            failures.append(f'tabs: {e}')
    for name in tabs:
        browser.to_tab(tabs[name])
        browser.close_tab()
    browser.to_tab(home)
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files again')
    for name, (_, want) in files.items():
        if stored(browser, f'/zorkin/data/{name}.txt') != want:
            failures.append(f'tabs: {name}.txt saved in its own tab is not there after both tabs closed')
    merged = browser.js("try { return new TextDecoder().decode(FS.readFile('/persist/config/zorkin/progress.txt')); }"
                        "catch (e) { return ''; }")
    print(f'tabs: levels kept {sorted(browser.js("return ZorkinUI.levelFiles()"))}; progress {merged.splitlines()[1:]}')
    for line in ('reached 7', 'level 2 steps 50 secs 9', 'level 4 steps 60 secs 10'):
        if line not in merged:
            failures.append(f'tabs: the progress of both tabs is not merged: no "{line}" in {merged!r}')


# The page's storage held shut until the test lets it open (window.zorkinStoreFree()).
SLOW_STORAGE = """
(() => {
  const open = IDBFactory.prototype.open;
  let free = false;
  const waiting = [];
  window.zorkinStoreFree = () => { free = true; waiting.splice(0).forEach(f => f()); };
  IDBFactory.prototype.open = function (name, version) {
    if (name !== 'zorkin-files' || free) return open.call(this, name, version);
    const late = {};
    waiting.push(() => {
      const r = open.call(indexedDB, name, version);
      r.onupgradeneeded = e => { late.result = r.result; late.transaction = r.transaction; if (late.onupgradeneeded) late.onupgradeneeded(e); };
      r.onsuccess = e => { late.result = r.result; late.onsuccess(e); };
      r.onerror = e => { late.error = r.error; late.onerror(e); };
    });
    return late;
  };
})();
"""


def check_waits(browser, url, out, failures):
    """"Soubory" opened before the stored files are read says so and takes no upload; once they are read it
    lists them."""
    script = browser.before_each_page(SLOW_STORAGE)
    try:
        browser.open(url + 'index.html')
        browser.wait_for('return window.ZorkinUI && ZorkinUI.times.runtime', 60, 'the program')
        browser.click("//button[@id='files-button']")
        before = browser.js("const d = id => getComputedStyle(document.getElementById(id)).display;"
                            "return [d('files-wait'), d('files-none'), document.getElementById('files-upload').disabled,"
                            " document.querySelectorAll('#files-list li').length]")
        browser.js('window.zorkinStoreFree()')
        browser.wait_for("return [...document.querySelectorAll('#files-list a')].some(a => a.textContent === 'moje.txt')",
                         20, 'the stored levels in "Soubory"')
        after = browser.js("return [getComputedStyle(document.getElementById('files-wait')).display,"
                           " document.getElementById('files-upload').disabled]")
    finally:
        browser.not_before_each_page(script)
    print(f'waits: "Soubory" before the files are read: wait note, "none" note, upload off, rows {before}; '
          f'after: {after}')
    if before != ['block', 'none', True, 0] or after != ['none', False]:
        failures.append(f'waits: "Soubory" does not wait for the stored files ({before}, then {after})')
    errors = console_errors(browser)
    if errors:
        failures.append(f'waits: the console reported errors: {errors}')


def check_leave(browser, url, out, failures):
    """A link that turns out a download asks the page whether it may go, but the page stays: the game goes on."""
    with open(os.path.join(out, 'stazeni.bin'), 'wb') as f:
        f.write(bytes(range(256)) * 4)
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files')
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'), ('pause', 200),
                 ('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
    browser.wait_for(visible_label('Start hry'), 30, 'the main menu')
    browser.js("window.zorkinAsked = 0; window.addEventListener('beforeunload', () => { window.zorkinAsked += 1; });"
               "const a = document.createElement('a'); a.href = 'test/stazeni.bin'; document.body.appendChild(a); a.click();")
    time.sleep(1.5)
    asked = browser.js('return window.zorkinAsked')
    ended = browser.js("return getComputedStyle(document.getElementById('ended')).display !== 'none'")
    browser.click(label('Start hry'))
    try:
        browser.wait_for(visible_label('Nová hra'), 5, 'the "Start hry" panel')
        alive = True
    except AssertionError:
        alive = False
    print(f'leave: a download link: the page asked {asked} time(s), the game ended {ended}, plays on {alive}')
    if asked != 1:
        failures.append(f'leave: the download link did not run the leave handler ({asked}): the check proves nothing')
    if ended or not alive:
        failures.append('leave: a download link ended the game')


def check_layout(browser, url, out, failures):
    """Windows smaller than the game show all of it, smaller; "Soubory" never lies over the game."""
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.times.started', 60, 'the game')
    for width, height in ((800, 720), (660, 500), (640, 480), (500, 380), (1500, 1300)):
        browser.call('POST', '/window/rect', {'width': width, 'height': height})
        time.sleep(0.5)
        got = browser.js("const g = document.getElementById('game').getBoundingClientRect();"
                         "const b = document.getElementById('files-button').getBoundingClientRect();"
                         "return [innerWidth, innerHeight, [g.left, g.top, g.right, g.bottom], [b.left, b.top, b.right, b.bottom],"
                         " ZorkinUI.scale]")
        w, h, game, button, scale = got
        inside = game[0] >= -0.5 and game[1] >= -0.5 and game[2] <= w + 0.5 and game[3] <= h + 0.5
        covers = not (button[2] <= game[0] or button[0] >= game[2] or button[3] <= game[1] or button[1] >= game[3])
        print(f'layout: window {w} x {h}: the game at scale {scale:.3f}, {game[2] - game[0]:.0f} x '
              f'{game[3] - game[1]:.0f}; "Soubory" over it {covers}')
        if not inside:
            failures.append(f'layout: in a window of {w} x {h} the game is cut off ({game})')
        if covers:
            failures.append(f'layout: in a window of {w} x {h} "Soubory" lies over the game')
    browser.screenshot(os.path.join(out, 'layout.png'))


def check_loading(browser, url, web, out, failures):
    """The page says it is loading; a zorkin.wasm that does not come says so, with a way to try again."""
    broken = os.path.join(out, 'no_wasm')
    os.makedirs(broken, exist_ok=True)
    for name in ('index.html', 'zorkin_ui.js', 'zorkin.css', 'zorkin.js'):
        with open(os.path.join(web, name), 'rb') as f, open(os.path.join(broken, name), 'wb') as g:
            g.write(f.read())
    browser.open(url + 'test/no_wasm/index.html')
    said = browser.wait_for("return ZorkinUI.times.failed && document.getElementById('loading-text').textContent", 30,
                            'the message of a failed load')
    retry = browser.js("const b = document.getElementById('loading-retry'); return !b.hidden && b.offsetParent !== null")
    browser.screenshot(os.path.join(out, 'no_wasm.png'))
    print(f'loading: without zorkin.wasm the page says "{said}", retry button {retry}')
    if 'zorkin.wasm' not in said or not retry:
        failures.append(f'loading: a missing zorkin.wasm is not said with a retry ("{said}")')
    browser.open('about:blank')  # the page goes: nothing more may go wrong on it
    errors = [m for m in console_errors_before(browser) if 'no_wasm/zorkin.wasm' not in m]
    if errors:
        failures.append(f'loading: errors besides the missing file: {errors}')


SOKOBAN_SET = '''Web test

########
#@ $ .*#
#      #
########
Title: On its goal
'''


def check_sets(browser, url, out, failures):
    sok = os.path.join(out, 'web_test.sok')
    with open(sok, 'w') as f:
        f.write(SOKOBAN_SET)
    browser.open(url + 'index.html')
    browser.wait_for('return window.ZorkinUI && ZorkinUI.mounted', 60, 'the stored files')
    browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'), ('pause', 200),
                 ('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
    browser.wait_for(visible_label('Start hry'), 30, 'the main menu')
    browser.click(label('Start hry'))
    browser.wait_for(visible_label('Sady úrovní'), 10, 'the "Start hry" panel')
    browser.click(label('Sady úrovní'))
    browser.wait_for(visible_label('Importovat…'), 10, 'the set list')
    # The game asks for a file within the click: the page's picker is what opens.
    browser.js("const input = document.getElementById('set-upload'); window.zorkinPicker = 0;"
               "input.click = () => { window.zorkinPicker += 1; };")
    browser.click(label('Importovat…'))
    if browser.js('return window.zorkinPicker') != 1:
        failures.append('sets: "Importovat…" does not open the file picker')
    browser.type("//input[@id='set-upload']", sok)
    browser.wait_for("return [...document.querySelectorAll('.label')].some(e => e.offsetParent !== null && "
                     "e.textContent === '1.  On its goal\\nnevyřešeno')", 10, 'the level list')
    browser.screenshot(os.path.join(out, 'sets_list.png'))
    kept = browser.js("try { return new TextDecoder().decode(FS.readFile('/persist/share/zorkin/sets/web_test.sok')); }"
                      "catch (e) { return ''; }")
    if kept != SOKOBAN_SET:
        failures.append('sets: the set is not kept in the browser as it was picked')
    browser.keys(('down', 'Enter'), ('pause', 50), ('up', 'Enter'))
    browser.wait_for(f"return ZorkinUI.surfaces[{S_BACK}].box.style.display !== 'none'", 10, 'the level')
    time.sleep(0.5)
    status = browser.js("return [...document.querySelectorAll('.label')].map(e => e.textContent)"
                        ".find(t => t.startsWith('Web test 1')) || ''")
    if 'cíle 1/2' not in status:
        failures.append(f'sets: the stone on its goal does not count from the start ("{status}")')
    for _ in range(3):
        browser.keys(('down', 'Right'), ('pause', 250), ('up', 'Right'), ('pause', 300))
    time.sleep(1.0)
    browser.screenshot(os.path.join(out, 'sets_won.png'))
    records = browser.js("try { return new TextDecoder().decode(FS.readFile('/persist/config/zorkin/records.txt')); }"
                         "catch (e) { return ''; }")
    print(f'sets: a Sokoban set picked, kept and its level won; records: {records.splitlines()[1:]}')
    if not re.search(r'^level [0-9a-f]{16} steps 3 pushes 2 secs \d+$', records, re.M):
        failures.append(f'sets: the win is not recorded with 3 steps and 2 pushes ("{records}")')
    errors = console_errors(browser)
    if errors:
        failures.append(f'sets: the console reported errors: {errors}')


def desktop_replay(desktop, n):
    with open(os.path.join(ROOT, 'assets', 'levels', f'level{n:02d}.moves')) as f:
        moves = f.read()
    r = subprocess.run([os.path.join(desktop, 'zorkin-level'), 'replay', '--builtin', str(n), moves],
                       capture_output=True, text=True)
    v = dict(line.split(' ', 1) for line in r.stdout.splitlines() if ' ' in line)
    return f"level {n} outcome {v.get('outcome')} steps {v.get('steps')} frames {v.get('frames')} state {v.get('state')}"


def check_replays(browser, url, desktop, failures):
    browser.open(url + 'index.html?replay=all')
    text = browser.wait_for("const t = document.getElementById('replay').textContent;"
                            "return t.includes('done') && t", 300, 'the replays')
    page = [line for line in text.splitlines() if line.startswith('level ')]
    errors = console_errors(browser)
    if errors:
        failures.append(f'replay: the console reported errors: {errors}')
    for n in range(19):
        want = desktop_replay(desktop, n)
        got = page[n] if n < len(page) else '(none)'
        print(f'replay: {got}')
        if got != want:
            failures.append(f'replay: level {n}: the page says "{got}", the desktop "{want}"')


def sizes(web):
    total_raw = total_gz = 0
    parts = []
    sounds = sorted(os.path.join('sounds', n) for n in os.listdir(os.path.join(web, 'sounds')))
    for name in ['index.html', 'zorkin_ui.js', 'zorkin.css', 'zorkin.js', 'zorkin.wasm'] + sounds:
        with open(os.path.join(web, name), 'rb') as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        if not name.startswith('sounds'):
            parts.append(f'{name} {len(data) / 1e6:.2f} MB ({gz / 1e6:.2f} gzip)')
    print('sizes: ' + ', '.join(parts) + f', {len(sounds)} sounds; all {total_raw / 1e6:.2f} MB, '
          f'{total_gz / 1e6:.2f} MB gzip')


def main():
    # The browser is handed files to upload by absolute path only.
    web, desktop, out = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(out, exist_ok=True)
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'platform', 'web', 'serve.py'), web, '0'],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().split()[1]
    failures = []
    browser = Browser()
    try:
        for name, check in (('bring over', lambda: check_bring_over(browser, url, desktop, out, failures)),
                            ('play', lambda: check_play(browser, url, desktop, out, failures)),
                            ('files', lambda: check_files(browser, url, desktop, out, failures)),
                            ('waits', lambda: check_waits(browser, url, out, failures)),
                            ('tabs', lambda: check_tabs(browser, url, desktop, out, failures)),
                            ('leave', lambda: check_leave(browser, url, out, failures)),
                            ('layout', lambda: check_layout(browser, url, out, failures)),
                            ('loading', lambda: check_loading(browser, url, web, out, failures)),
                            ('sets', lambda: check_sets(browser, url, out, failures)),
                            ('replay', lambda: check_replays(browser, url, desktop, failures))):
            try:
                check()
            except Exception as e:  # a check that cannot go on fails; the next still runs
                failures.append(f'{name}: {e}')
                browser.screenshot(os.path.join(out, f'{name}_failed.png'))
        sizes(web)
    finally:
        browser.close()
        server.terminate()
    for f in failures:
        print('FAIL: ' + f)
    failed = len({f.split(':')[0] for f in failures})
    print(f'{10 - failed} passed, {failed} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
