#!/usr/bin/env python3
"""A local remote-settings server for trying the game's advertising settings by hand.

    scripts/settings_server.py [--port 8787] [--file scripts/remote_settings.json]

Serves the JSON file at http://127.0.0.1:PORT/settings.json (read again at every request, so an
edit shows at the game's next start) and takes the analytics uploads at /events, printing how many
events each batch held and appending them to events-received.jsonl beside the settings file.
Listens on 127.0.0.1 only.
"""
import argparse
import http.server
import pathlib


def make_handler(settings: pathlib.Path, received: pathlib.Path):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path.split("?")[0] != "/settings.json":
                self.send_error(404)
                return
            try:
                body = settings.read_bytes()
            except OSError as e:
                self.send_error(500, str(e))
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            if self.path != "/events":
                self.send_error(404)
                return
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(min(length, 16 * 1024 * 1024))
            with received.open("ab") as out:
                out.write(body)
            events = body.count(b"\n")
            print(f"analytics: {events} events received")
            self.send_response(204)
            self.end_headers()

    return Handler


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8787)
    parser.add_argument("--file", type=pathlib.Path, default=here / "remote_settings.json")
    args = parser.parse_args()
    received = args.file.resolve().parent / "events-received.jsonl"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(args.file, received))
    print(f"serving {args.file} at http://127.0.0.1:{args.port}/settings.json; analytics to {received}")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
