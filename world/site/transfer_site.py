#!/usr/bin/env python3
"""The download side of the world's web host, for the network task's tests
and benchmark: answers made on the fly over HTTPS on loopback, and a second
port that accepts connections and then says nothing.

  transfer_site.py --port N --stall-port M --cert CERT.pem --key KEY.pem
                   [--ready FILE]

  GET  /bytes/<n>       n bytes (at most 64 MiB) with their Content-Length;
                        byte i is "abcdefghijklmnopqrstuvwxyz"[i % 26]
  GET  /chunked/<n>     the same bytes, chunked (no length given beforehand)
  GET  /missing         404 with the HTML body NOT_FOUND_BODY below
  GET  /redirect/<path> 302 to /<path>
  GET  /echo, POST /echo
                        the request line, each header as "Name: value" and,
                        after an empty line, the request body (at most 1 MiB)
  GET  /stall           headers naming 2000 bytes, 1000 of them, then silence
  --stall-port          accepts, reads nothing, answers nothing

Held connections end after 120 s or when the client leaves. Ends on SIGTERM.
"""
import argparse
import http.server
import socket
import threading
import time

import tls_server

NOT_FOUND_BODY = b"<!DOCTYPE html><html><body><h1>404</h1><p>No such download.</p></body></html>\n"
MAX_BYTES = 64 * 1024 * 1024
MAX_ECHO_BODY = 1024 * 1024
HOLD_SECONDS = 120
ALPHABET = b"abcdefghijklmnopqrstuvwxyz"
# 26 * 2521 bytes: a whole number of alphabets, so every slice starts at "a".
PATTERN = ALPHABET * 2521


def pattern_pieces(count):
    sent = 0
    while sent < count:
        piece = PATTERN[: min(len(PATTERN), count - sent)]
        sent += len(piece)
        yield piece


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def send_body(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def length_from(self, prefix):
        text = self.path[len(prefix):]
        if not text.isdigit() or int(text) > MAX_BYTES:
            self.send_body(400, b"bad length\n")
            return None
        return int(text)

    def do_GET(self):
        if self.path.startswith("/bytes/"):
            count = self.length_from("/bytes/")
            if count is None:
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(count))
            self.end_headers()
            for piece in pattern_pieces(count):
                self.wfile.write(piece)
        elif self.path.startswith("/chunked/"):
            count = self.length_from("/chunked/")
            if count is None:
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for piece in pattern_pieces(count):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        elif self.path == "/missing":
            self.send_body(404, NOT_FOUND_BODY, "text/html")
        elif self.path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", "/" + self.path[len("/redirect/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path == "/echo":
            self.echo(b"")
        elif self.path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "2000")
            self.end_headers()
            self.wfile.write(PATTERN[:1000])
            self.wfile.flush()
            hold(self.connection)
        else:
            self.send_body(404, NOT_FOUND_BODY, "text/html")

    def do_POST(self):
        if self.path != "/echo":
            self.send_body(404, NOT_FOUND_BODY, "text/html")
            return
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_ECHO_BODY:
            self.send_body(413, b"too large\n")
            return
        self.echo(self.rfile.read(length))

    def echo(self, body):
        lines = [self.requestline] + ["%s: %s" % item for item in self.headers.items()]
        # Header bytes arrive decoded as Latin-1: encoding back gives them unchanged.
        text = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1", "replace") + body
        self.send_body(200, text)


def hold(connection):
    """Keeps a connection open and silent until the peer leaves or time is up."""
    connection.settimeout(1)
    deadline = time.monotonic() + HOLD_SECONDS
    while time.monotonic() < deadline:
        try:
            if not connection.recv(4096):
                return
        except socket.timeout:
            continue
        except OSError:
            return


def serve_stall(listener):
    while True:
        try:
            connection, _ = listener.accept()
        except OSError:
            return
        threading.Thread(target=lambda c=connection: (hold(c), c.close()), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--stall-port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--ready")
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    stall = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    stall.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    stall.bind(("127.0.0.1", args.stall_port))
    stall.listen(16)
    threading.Thread(target=serve_stall, args=(stall,), daemon=True).start()

    tls_server.serve(server, args.cert, args.key, args.ready, on_end=stall.close)


if __name__ == "__main__":
    main()
