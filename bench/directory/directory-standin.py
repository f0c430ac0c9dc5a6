#!/usr/bin/env python3
"""A stand-in for the station directory on 127.0.0.1, for trying the 查找电台
window by hand and for measuring the player with many results:

    bench/directory/directory-standin.py PORT [STATIONS] [MP3FILE]

Answers station searches with STATIONS stations (default 60) named after the
search, the lists of countries, languages and tags, and click counts; with an
MP3 file it also serves /stream/<n> as an endless live stream of that file,
and every station plays from there. Run the player with
ONDALO_DIRECTORY_URL=http://127.0.0.1:PORT."""
import json, sys, threading
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler
from urllib.parse import urlparse, parse_qs

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 60
audio = open(sys.argv[3], 'rb').read() if len(sys.argv) > 3 else None
countries = [("Austria", "AT"), ("China", "CN"), ("France", "FR"), ("Japan", "JP"), ("United States", "US")]
names = ["Smooth {} Radio", "{} FM", "Classic {}", "{} 24/7", "中文{}电台", "{} Lounge"]

def stations(query):
    word = (query.get("name", [""])[0] or "Jazz").strip().title()
    offset = int(query.get("offset", ["0"])[0])
    limit = int(query.get("limit", ["500"])[0])
    out = []
    for n in range(offset + 1, min(count, offset + limit) + 1):
        country, code = countries[n % len(countries)]
        out.append({"stationuuid": "uuid-%d" % n, "name": names[n % len(names)].format(word) + " %d" % n,
                    "url": "http://127.0.0.1:%d/stream/%d" % (port, n),
                    "url_resolved": "http://127.0.0.1:%d/stream/%d" % (port, n),
                    "homepage": "https://station%d.example/" % n, "favicon": "",
                    "tags": "jazz,smooth jazz,bebop" if n % 2 else "jazz,swing", "country": country,
                    "countrycode": code, "language": "english", "codec": "MP3", "bitrate": 128,
                    "lastcheckok": 1, "votes": 5000 - n, "clickcount": n})
    return out

class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def send_json(self, value):
        body = json.dumps(value).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        if url.path == "/json/stations/search":
            self.send_json(stations(query))
        elif url.path == "/json/countries":
            self.send_json([{"name": c, "iso_3166_1": code, "stationcount": 100 + i} for i, (c, code) in enumerate(countries)])
        elif url.path == "/json/languages":
            self.send_json([{"name": "chinese", "stationcount": 800}, {"name": "english", "stationcount": 9000}])
        elif url.path == "/json/tags":
            self.send_json([{"name": "jazz", "stationcount": 2100}, {"name": "news", "stationcount": 3000}])
        elif url.path.startswith("/json/url/"):
            self.send_json({"ok": True, "message": "retrieved station url"})
        elif url.path.startswith("/stream/") and audio:
            self.send_response(200)
            self.send_header("Content-Type", "audio/mpeg")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(audio)
                    threading.Event().wait(len(audio) * 8 / 128000)
            except (BrokenPipeError, ConnectionResetError):
                pass
        else:
            self.send_error(404)

    def log_message(self, *args):
        pass

ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
