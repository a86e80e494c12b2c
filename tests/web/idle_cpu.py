#!/usr/bin/env python3
"""The page's cost at rest: the CPU time all of headless Chromium takes (browser,
renderer, GPU and helper processes, as a share of one core) over SECONDS (default
20) on a static page, in the main menu and standing in level 0, in one run, so
the three compare on the same machine at the same moment.

usage: idle_cpu.py WEB_BUILD [SECONDS]
Goal: the menu and level 0 at most 3 times the static page.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TICKS = os.sysconf('SC_CLK_TCK')


def descendants(pid):
    """pid and every process below it."""
    children = {}
    for p in os.listdir('/proc'):
        if p.isdigit():
            try:
                with open(f'/proc/{p}/stat') as f:
                    fields = f.read().rsplit(')', 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(p))
            except OSError:
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open(f'/proc/{p}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / TICKS


def share(browser, seconds):
    """Chromium's CPU over `seconds` as a share of one core, in per cent."""
    time.sleep(2)  # what the page did on arriving is not rest
    pids = [p for p in descendants(browser.driver.pid) if p != browser.driver.pid]
    start, t0 = cpu_seconds(pids), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pids) - start) / (time.monotonic() - t0)


def main():
    web = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    static = tempfile.mkdtemp(prefix='zorkin-static-')
    with open(os.path.join(static, 'index.html'), 'w') as f:
        f.write('<!doctype html><title>static</title><body style="background:#000;color:#fff">A static page.</body>')
    servers = [subprocess.Popen([sys.executable, os.path.join(ROOT, 'platform', 'web', 'serve.py'), d, '0'],
                                stdout=subprocess.PIPE, text=True) for d in (web, static)]
    page, plain = (s.stdout.readline().split()[1] for s in servers)
    browser = Browser()
    try:
        browser.open(plain + 'index.html')
        results = {'static page': share(browser, seconds)}
        browser.open(page + 'index.html')
        browser.wait_for('return window.ZorkinUI && ZorkinUI.times.firstPaint', 60, 'the first frame')
        browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'), ('pause', 200),
                     ('down', 'Escape'), ('pause', 50), ('up', 'Escape'))
        browser.wait_for("return [...document.querySelectorAll('.label')].some(e => e.textContent === 'Start hry' "
                         "&& e.offsetParent !== null)", 30, 'the main menu')
        browser.js('ZorkinUI.wakes = 0')
        menu = share(browser, seconds)
        results['main menu'] = (menu, browser.js('return ZorkinUI.wakes'))
        for item in ('Start hry', 'Nová hra'):
            browser.js(f"[...document.querySelectorAll('.label')].find(e => e.textContent === '{item}' && "
                       "e.offsetParent !== null).click()")
            time.sleep(0.5)
        browser.keys(('down', 'Escape'), ('pause', 50), ('up', 'Escape'))  # the story
        browser.wait_for("return ZorkinUI.surfaces[1].box.style.display !== 'none'", 30, 'level 0')
        browser.js('ZorkinUI.wakes = 0')
        level = share(browser, seconds)
        results['level 0'] = (level, browser.js('return ZorkinUI.wakes'))
    finally:
        browser.close()
        for s in servers:
            s.terminate()
    base = results['static page']
    print(f'static page: {base:.2f} % of a core (all of Chromium, {seconds:.0f} s)')
    for name in ('main menu', 'level 0'):
        cpu, wakes = results[name]
        print(f'{name}: {cpu:.2f} % of a core, {cpu / base if base else float("inf"):.1f} x the static page; '
              f'the game woken {wakes} times')


if __name__ == '__main__':
    main()
