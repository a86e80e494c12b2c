"""A small WebDriver client over the standard library: Debian's chromedriver
driving Debian's headless Chromium, for the page's tests."""
import base64
import json
import os
import socket
import subprocess
import tempfile
import time
import urllib.request

CHROMIUM = os.environ.get('ZORKIN_CHROMIUM', '/usr/bin/chromium')
CHROMEDRIVER = os.environ.get('ZORKIN_CHROMEDRIVER', '/usr/bin/chromedriver')

# WebDriver's codes for the keys the tests press.
KEYS = {'Left': '\ue012', 'Up': '\ue013', 'Right': '\ue014', 'Down': '\ue015', 'Escape': '\ue00c',
        'Enter': '\ue007', 'Shift': '\ue008', 'Control': '\ue009'}


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Browser:
    def __init__(self, width=800, height=720):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix='zorkin-chromium-')
        self.driver = subprocess.Popen([CHROMEDRIVER, f'--port={self.port}'], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                self._call('GET', '/status')
                break
            except OSError:
                time.sleep(0.1)
        args = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                f'--user-data-dir={self.profile}', f'--window-size={width},{height}',
                '--force-device-scale-factor=1', '--hide-scrollbars']
        caps = {'capabilities': {'alwaysMatch': {
            'browserName': 'chrome',
            'goog:chromeOptions': {'binary': CHROMIUM, 'args': args},
            'goog:loggingPrefs': {'browser': 'ALL'}}}}
        self.session = self._call('POST', '/session', caps)['sessionId']

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(f'http://127.0.0.1:{self.port}{path}', data=data, method=method,
                                     headers={'Content-Type': 'application/json'})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                return json.loads(r.read() or b'{}').get('value')
        except urllib.error.HTTPError as e:
            raise RuntimeError(f'{method} {path}: {e.read().decode(errors="replace")[:400]}') from None

    def call(self, method, path, body=None):
        return self._call(method, f'/session/{self.session}{path}', body)

    def open(self, url):
        self.call('POST', '/url', {'url': url})

    def tab(self):
        """The handle of the tab the commands go to."""
        return self.call('GET', '/window')

    def new_tab(self):
        """Opens a tab (sharing the profile's storage) and turns to it."""
        handle = self.call('POST', '/window/new', {'type': 'tab'})['handle']
        self.to_tab(handle)
        return handle

    def to_tab(self, handle):
        self.call('POST', '/window', {'handle': handle})

    def close_tab(self):
        """Closes the tab the commands go to (turn to another one after)."""
        self.call('DELETE', '/window')

    def before_each_page(self, source):
        """Runs `source` in every page this tab opens from now on, before the page's own scripts."""
        return self.call('POST', '/goog/cdp/execute',
                         {'cmd': 'Page.addScriptToEvaluateOnNewDocument', 'params': {'source': source}})['identifier']

    def not_before_each_page(self, identifier):
        self.call('POST', '/goog/cdp/execute',
                  {'cmd': 'Page.removeScriptToEvaluateOnNewDocument', 'params': {'identifier': identifier}})

    def js(self, script, *args):
        return self.call('POST', '/execute/sync', {'script': script, 'args': list(args)})

    def wait_for(self, script, timeout=60, what='the page'):
        end = time.time() + timeout
        while time.time() < end:
            v = self.js(script)
            if v:
                return v
            time.sleep(0.05)
        raise AssertionError(f'timed out waiting for {what}')

    def keys(self, *steps):
        """Steps: ('down', 'Left'), ('up', 'Left'), ('pause', ms)."""
        actions = []
        for kind, value in steps:
            if kind == 'pause':
                actions.append({'type': 'pause', 'duration': value})
            else:
                actions.append({'type': 'keyDown' if kind == 'down' else 'keyUp', 'value': KEYS.get(value, value)})
        self.call('POST', '/actions', {'actions': [{'type': 'key', 'id': 'keyboard', 'actions': actions}]})

    def element(self, xpath):
        return list(self.call('POST', '/element', {'using': 'xpath', 'value': xpath}).values())[0]

    def click(self, xpath):
        self.call('POST', f'/element/{self.element(xpath)}/click', {})

    def type(self, xpath, text, clear=False):
        """Types into an element (a file input takes a path)."""
        el = self.element(xpath)
        if clear:
            self.call('POST', f'/element/{el}/clear', {})
        self.call('POST', f'/element/{el}/value', {'text': text})

    def screenshot(self, path):
        with open(path, 'wb') as f:
            f.write(base64.b64decode(self.call('GET', '/screenshot')))

    def console(self):
        """The browser's console lines since the last call, as (level, message)."""
        return [(e['level'], e['message']) for e in self.call('POST', '/se/log', {'type': 'browser'})]

    def close(self):
        try:
            self.call('DELETE', '')
        finally:
            self.driver.terminate()
            self.driver.wait()
            subprocess.run(['rm', '-rf', self.profile])
