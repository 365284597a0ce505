#!/usr/bin/env python3
"""A small HTTP server for the client tests, on 127.0.0.1 only.

Prints its port on the first line of stdout, then serves until stdin closes (so it ends with
the test that started it). Every request's path and Range header go to the log file given as
the first argument, one line each. With a certificate and key as second and third argument it
serves https; a fourth argument is the address /to-plain redirects to.

  /file          range-capable, with an ETag
  /setup.exe     the same, beginning with "MZ"
  /slow-setup.exe  /setup.exe sent 1000 bytes every 20 ms, for cancelling a download
  /norange       the same bytes, ranges ignored (200 with the whole body)
  /missing       404
  /to-file       redirect to /file
  /to-local      redirect to file:///etc/passwd
  /slow          sends one byte every 50 ms, for cancelling
  /to-plain      redirect to the fourth argument

With RANGE_SERVER_DOCS naming a folder, any other path whose part before "?" names a file
in that folder is served whole (200), read at each request.
"""
import http.server
import os
import re
import ssl
import sys
import threading

BODY = bytes((i * 7 + 3) % 256 for i in range(100000))
RANGED = {"/file": BODY, "/setup.exe": b"MZ" + BODY[2:], "/slow-setup.exe": b"MZ" + BODY[2:]}
LOG = open(sys.argv[1], "a", buffering=1)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not self.path.startswith("/slow-"):
            return self.wfile.write(body)
        try:
            for at in range(0, len(body), 1000):
                self.wfile.write(body[at:at + 1000])
                self.wfile.flush()
                threading.Event().wait(0.02)
        except OSError:
            pass

    def do_GET(self):
        rng = self.headers.get("Range", "")
        LOG.write("%s %s\n" % (self.path, rng))
        if self.path in RANGED:
            body = RANGED[self.path]
            m = re.fullmatch(r"bytes=(\d+)-(\d+)", rng)
            if_range = self.headers.get("If-Range")
            if m and (if_range is None or if_range == '"v1"'):
                first, last = int(m.group(1)), int(m.group(2))
                if first >= len(body):
                    return self.send_body(416, b"", [("Content-Range", "bytes */%d" % len(body))])
                last = min(last, len(body) - 1)
                return self.send_body(206, body[first:last + 1], [
                    ("Content-Range", "bytes %d-%d/%d" % (first, last, len(body))),
                    ("ETag", '"v1"')])
            return self.send_body(200, body, [("ETag", '"v1"')])
        if self.path == "/norange":
            return self.send_body(200, BODY)
        if self.path == "/to-file":
            return self.send_body(302, b"moved", [("Location", "/file")])
        if self.path == "/to-local":
            return self.send_body(302, b"moved", [("Location", "file:///etc/passwd")])
        if self.path == "/to-plain" and len(sys.argv) > 4:
            return self.send_body(302, b"moved", [("Location", sys.argv[4])])
        if self.path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                for _ in range(1000):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    threading.Event().wait(0.05)
            except OSError:
                pass
            return
        docs = os.environ.get("RANGE_SERVER_DOCS")
        if docs:
            name = os.path.normpath(self.path.split("?")[0]).lstrip("/")
            path = os.path.join(docs, name)
            if not name.startswith("..") and os.path.isfile(path):
                with open(path, "rb") as f:
                    return self.send_body(200, f.read())
        return self.send_body(404, b"no such thing")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
