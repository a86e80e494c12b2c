#!/usr/bin/env python3
"""A first visit over a slow line: the page loaded through the project's own
server (platform/web/serve.py, which compresses) into a fresh headless Chromium
whose network is held to MBIT Mbit/s (default 10) with 20 ms latency; prints
the time from the start of loading to the loading screen's first words, to the
program run, and to the game's first picture.

usage: cold_load.py WEB_BUILD [MBIT]
Goal: the first picture within 5 s at 10 Mbit/s.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    web = os.path.abspath(sys.argv[1])
    mbit = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'platform', 'web', 'serve.py'), web, '0'],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().split()[1]
    browser = Browser()
    try:
        rate = mbit * 1e6 / 8
        browser.call('POST', '/chromium/network_conditions', {'network_conditions': {
            'offline': False, 'latency': 20, 'download_throughput': rate, 'upload_throughput': rate}})
        browser.open(url + 'index.html')
        times = browser.wait_for('return window.ZorkinUI && ZorkinUI.times.firstPaint && ZorkinUI.times', 120,
                                 'the first picture')
        words = browser.js("const e = performance.getEntriesByType('paint').find(p => p.name === 'first-contentful-paint');"
                           "return e ? e.startTime : null")
        sent = browser.js("return performance.getEntriesByType('resource').reduce((n, r) => n + (r.transferSize || 0), 0)"
                          " + performance.getEntriesByType('navigation')[0].transferSize")
    finally:
        browser.close()
        server.terminate()
    print(f'{mbit:g} Mbit/s: the loading screen\'s words at {words or 0:.0f} ms, the program running at '
          f'{times["runtime"]:.0f} ms, the first picture at {times["firstPaint"]:.0f} ms; '
          f'{sent / 1e6:.2f} MB came over the line before it')


if __name__ == '__main__':
    main()
