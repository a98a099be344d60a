#!/usr/bin/env python3
"""A throw-away RFC 3161 time-stamp server on the loopback address, for the
release's signing step to be tested with a time stamp and without the
network: each request is answered by `openssl ts -reply` with the TSA of
CONFIG. It writes the port it listens on to PORT-FILE, and ends by itself
after SECONDS or MAX-REQUESTS requests, whichever comes first.

    python3 tests/release/timestamp-server.py CONFIG PORT-FILE [SECONDS [MAX-REQUESTS]]
"""
import http.server
import subprocess
import sys
import threading


def main(config, port_file, seconds=600, max_requests=20):
    answered = 0

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            nonlocal answered
            answered += 1
            query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            reply = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", "/dev/stdin",
                                    "-out", "/dev/stdout"], input=query, capture_output=True, timeout=30)
            sys.stderr.write(reply.stderr.decode(errors="replace"))
            self.send_response(200 if reply.returncode == 0 else 500)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply.stdout)))
            self.end_headers()
            self.wfile.write(reply.stdout)
            if answered >= max_requests:
                threading.Thread(target=server.shutdown).start()

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    with open(port_file, "w", encoding="ascii") as file:
        file.write(f"{server.server_port}\n")
    timer = threading.Timer(seconds, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever()
    server.server_close()
    return 0


if __name__ == "__main__":
    if not 3 <= len(sys.argv) <= 5:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], *(int(arg) for arg in sys.argv[3:])))
