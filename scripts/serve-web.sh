#!/usr/bin/env bash
# Serves a folder of web pages (a web build's zintu-puzzle/, say) on localhost
# with the two headers that make a page cross-origin isolated, which a page
# whose program runs on threads needs:
#   bash scripts/serve-web.sh build-web/zintu-puzzle [PORT]
# then open http://127.0.0.1:PORT/zintu-puzzle.html. PORT 0, the test's
# choice, takes a free port; the first line printed names the address.
set -euo pipefail
if [[ $# -lt 1 || $# -gt 2 || ! -d "$1" ]]; then
    echo "Usage: bash scripts/serve-web.sh FOLDER [PORT]  (FOLDER must exist)" >&2
    exit 2
fi
folder=$1
port=${2:-8000}
exec python3 - "$folder" "$port" <<'PYTHON'
import functools
import http.server
import sys

folder, port = sys.argv[1], int(sys.argv[2])


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # quiet: the pages are what matters


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", port), functools.partial(IsolatedHandler, directory=folder))
print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
