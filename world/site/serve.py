#!/usr/bin/env python3
"""Serves a folder of static files over HTTPS on loopback: the maker's web
host of the world, for the demo and for tests. Every host name that reaches
the port is served the same folder.

  serve.py --root DIR --port N --cert CERT.pem --key KEY.pem [--ready FILE]
           [--reports FILE] [--bridge-key PRIVATE.pem] [--codepages 936,1252]

--ready names a file written once the server listens (tests wait for it).
GET /cookies answers, as JSON, the cookies the request carried (name to
value): how a page shows that its own server calls go out as the suite's
logged-in user.
--reports names a file to which each POST /report appends its body as one
line (at most 64 KiB, line breaks removed): how pages tell tests what they saw.
--bridge-key names the bridge key's private half: with it, POST /exchange is
the web service's side of the program's encrypted exchange
(service_exchange.py); --codepages lists the ANSI code pages whose bytes of
signdata its signature check accepts, in order.
GET /main/cdn_client/v1/relations/e?relation_id=ID answers ROOT/relations/ID.json:
the campaign CDN (documents written by make_campaign.py).
A GET whose query carries hangup=MS (at most 25000) is never answered: the
connection is closed after MS milliseconds, as by a server that fails
mid-request, which is how tests make a start page fail to load.
Ends on SIGTERM or SIGINT (tls_server.py).
"""
import argparse
import functools
import http.cookies
import http.server
import json
import os
import re
import threading
import time
import urllib.parse

import tls_server


RELATIONS_PATH = "/main/cdn_client/v1/relations/e"
RELATION = re.compile(r"^[A-Za-z0-9_.-]{1,128}$")
MAX_REPORT_BYTES = 64 * 1024
MAX_EXCHANGE_BYTES = 4 * 1024 * 1024
MAX_HANGUP_MS = 25000
REPORT_LOCK = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    # Pages must always be fetched afresh: tests change them between runs.
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if self.hang_up():
            return
        if path == RELATIONS_PATH:
            self.relation()
            return
        if path != "/cookies":
            super().do_GET()
            return
        jar = http.cookies.SimpleCookie()
        try:
            jar.load(self.headers.get("Cookie") or "")
        except http.cookies.CookieError:
            jar = {}
        body = json.dumps({name: morsel.value for name, morsel in jar.items()}).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def hang_up(self):
        """Closes the connection unanswered when the query asks for it."""
        query = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "")
        wanted = (query.get("hangup") or [""])[0]
        if not re.fullmatch(r"[0-9]{1,6}", wanted):
            return False
        time.sleep(min(int(wanted), MAX_HANGUP_MS) / 1000)
        self.close_connection = True
        return True

    def relation(self):
        """The campaign CDN: ROOT/relations/<relation_id>.json, or 404."""
        query = urllib.parse.parse_qs(self.path.split("?", 1)[1] if "?" in self.path else "")
        relation = (query.get("relation_id") or [""])[0]
        document = os.path.join(self.directory, "relations", relation + ".json")
        if not RELATION.match(relation) or not os.path.isfile(document):
            self.send_error(404)
            return
        with open(document, "rb") as source:
            body = source.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        if self.path == "/exchange":
            self.exchange()
            return
        reports = self.server.reports_path
        if self.path != "/report" or not reports:
            self.send_error(404)
            return
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_REPORT_BYTES:
            self.send_error(413)
            return
        body = self.rfile.read(length).decode("utf-8", "replace")
        line = body.replace("\r", " ").replace("\n", " ")
        with REPORT_LOCK, open(reports, "a", encoding="utf-8") as out:
            out.write(line + "\n")
        self.send_response(204)
        self.end_headers()


    def exchange(self):
        service = self.server.service
        if not service:
            self.send_error(404)
            return
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_EXCHANGE_BYTES:
            self.send_error(413)
            return
        try:
            request = json.loads(self.rfile.read(length).decode("utf-8"))
            if not isinstance(request, dict):
                raise ValueError("not an object")
        except (ValueError, UnicodeDecodeError):
            self.send_error(400)
            return
        body = json.dumps(service.exchange(request)).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--ready")
    parser.add_argument("--reports")
    parser.add_argument("--bridge-key")
    parser.add_argument("--codepages", default="936,1252")
    args = parser.parse_args()

    handler = functools.partial(Handler, directory=os.path.abspath(args.root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    server.daemon_threads = True
    server.reports_path = args.reports
    server.service = None
    if args.bridge_key:
        from service_exchange import Service
        server.service = Service(args.bridge_key, [int(c) for c in args.codepages.split(",")])
    tls_server.serve(server, args.cert, args.key, args.ready)


if __name__ == "__main__":
    main()
