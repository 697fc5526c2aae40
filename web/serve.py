#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 until stopped (Ctrl+C or SIGTERM).

    serve.py FOLDER [PORT [ADDRESS]]

PORT 0 (the default) takes any free port; ADDRESS, an IPv4 address of this machine
to listen on instead of 127.0.0.1. The first line on standard output is
the address to open; requests are not logged.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) >= 3 else 0
    address = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    server = http.server.ThreadingHTTPServer(
        (address, port), functools.partial(Handler, directory=folder))
    print(f"http://{address}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
