#!/usr/bin/env python3
"""Serves a folder of static files until stopped (Ctrl+C or SIGTERM), on 127.0.0.1
unless ADDRESS names another ("::" for every address of this machine).

    serve.py FOLDER [PORT [ADDRESS]]

PORT 0 (the default) takes any free port. The first line on standard output is
the address it serves, as http://ADDRESS:PORT/; requests are not logged. Where the
folder has no netplay.json, the page's optional settings, it answers "{}" (the
page's defaults) rather than have the browser log a missing file.
"""
import functools
import http.server
import io
import os
import socket
import sys


class DualStackServer(http.server.ThreadingHTTPServer):
    # "::" takes IPv4 as well, where the system allows it.
    def server_bind(self):
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass

    def send_head(self):
        if self.path.split("?")[0] != "/netplay.json" or os.path.exists(
                os.path.join(self.directory, "netplay.json")):
            return super().send_head()
        body = b"{}"
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__.strip().splitlines()[3].strip())
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) >= 3 else 0
    address = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    DualStackServer.address_family = socket.AF_INET6 if ":" in address else socket.AF_INET
    server = DualStackServer((address, port), functools.partial(Handler, directory=folder))
    host = f"[{address}]" if ":" in address else address
    print(f"http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
