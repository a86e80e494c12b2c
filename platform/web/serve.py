#!/usr/bin/env python3
"""Serves a folder (the web build) on 127.0.0.1: serve.py FOLDER [PORT]. Port 0 picks a free
one; the port is printed as "serving http://127.0.0.1:PORT/" once it listens.

Files that compress (the program, its script, the page, the sounds) go gzip'd
to a browser that takes it: FILE.gz beside a file when there is one and it is
not older, otherwise compressed here once and kept in memory while the file
stays as it was (the page is some 15 MB, 1.6 MB gzip'd)."""
import functools
import gzip
import http.server
import os
import sys
import threading

COMPRESSED = ('.wasm', '.js', '.html', '.css', '.wav', '.txt')


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html; charset=utf-8'}
    packed = {}  # path -> (mtime_ns, size, gzip'd bytes)
    packing = threading.Lock()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def gzipped(self, path):
        """The file's gzip'd bytes, or None when it is not to be sent so."""
        if not path.endswith(COMPRESSED) or 'gzip' not in self.headers.get('Accept-Encoding', ''):
            return None
        try:
            st = os.stat(path)
        except OSError:
            return None
        try:
            beside = os.stat(path + '.gz')
            if beside.st_mtime_ns >= st.st_mtime_ns:
                with open(path + '.gz', 'rb') as f:
                    return f.read()
        except OSError:
            pass
        with self.packing:
            kept = self.packed.get(path)
            if kept and kept[:2] == (st.st_mtime_ns, st.st_size):
                return kept[2]
            with open(path, 'rb') as f:
                data = gzip.compress(f.read(), 6)
            self.packed[path] = (st.st_mtime_ns, st.st_size, data)
            return data

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?')[0].endswith('/'):
                return super().send_head()  # redirected to the folder's own address
            path = os.path.join(path, 'index.html')
        data = self.gzipped(path) if os.path.isfile(path) else None
        if data is None:
            return super().send_head()
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        self.body = data
        return None

    def do_GET(self):
        self.body = None
        f = self.send_head()
        if self.body is not None:
            self.wfile.write(self.body)
        elif f:
            try:
                self.copyfile(f, self.wfile)
            finally:
                f.close()

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8021
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
    print(f'serving http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
