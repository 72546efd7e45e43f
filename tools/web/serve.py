#!/usr/bin/env python3
"""Serves a built site on localhost: tools/web/serve.py [DIR] [--port N].

Service workers run only on https or on localhost, so open the printed
address on this machine (or forward the port to a phone).
"""
import argparse
import functools
import http.server
import os
import sys


class Parser(argparse.ArgumentParser):
    def error(self, message):
        self.exit(2, f"baucua: {message}; usage: tools/web/serve.py [DIR] [--port N]\n")


def main() -> int:
    p = Parser(prog="serve.py", description=__doc__.splitlines()[0])
    p.add_argument("dir", nargs="?", default="build-web/site")
    p.add_argument("--port", type=int, default=8080)
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        print(f"baucua: no site in {a.dir} (no index.html); run make web", file=sys.stderr)
        return 2
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=a.dir)
    handler.func.extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    except OSError as e:
        print(f"baucua: cannot serve on port {a.port} ({e.strerror}); pick another with --port", file=sys.stderr)
        return 2
    print(f"serving {a.dir} at http://localhost:{a.port}/ (Ctrl+C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
