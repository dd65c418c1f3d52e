#!/usr/bin/env python3
"""Stand-in for the maker's schedule server: answers POST /ulmarbikeschema over HTTPS on
loopback with the schedule name of the article number in the request, as JSON.

usage: schedule_server.py CERT KEY PORT_FILE LOG_FILE
The chosen port is written to PORT_FILE once the server listens; every request is appended
to LOG_FILE as one JSON line (path, user agent, content type, body)."""
import http.server
import json
import ssl
import sys

# Article number -> answer body.
ANSWERS = {
    "EB100-S": {"result": "OK", "message": "SERVICESCHEMA 1.0"},
    "TR-20": {"result": "OK", "message": "CITY 2.0"},
    # The name appears first inside another key's text; only the top-level key counts.
    "ODD-1": {"note": "\"message\":\"WRONG\"", "message": "SERVICESCHEMA 1.0", "result": "OK"},
    # Names that must never reach the copy tool or SQL.
    "EVIL-1": {"result": "OK", "message": "x'; Drop table Blankett --"},
    "EVIL-2": {"result": "OK", "message": "../../etc/passwd"},
    "NONE-1": {"result": "NOTFOUND", "message": "Artikeln saknas"},
}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with open(sys.argv[4], "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "agent": self.headers.get("User-Agent"),
                                  "type": self.headers.get("Content-Type"),
                                  "body": body.decode("utf-8", "replace")}) + "\n")
        try:
            item = json.loads(body)["ulmarBikeServiceSchema"]["itemNo"]
        except (ValueError, KeyError, TypeError):
            item = None
        answer = ANSWERS.get(item, {"result": "NOTFOUND", "message": ""}) if self.path == "/ulmarbikeschema" else None
        payload = json.dumps(answer).encode() if answer else b"not found"
        self.send_response(200 if answer else 404)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def log_message(self, *args):
        pass


def main():
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(sys.argv[3] + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    import os
    os.replace(sys.argv[3] + ".tmp", sys.argv[3])
    server.serve_forever()


if __name__ == "__main__":
    main()
