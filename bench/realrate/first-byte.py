#!/usr/bin/env python3
"""The ms from a connection's start to the first byte of audio a station
sends: the part of any player's first sound that the server decides.

    first-byte.py URL

For a stream, the first body byte after the answer's headers. For an HLS
list (an address ending in .m3u8), the list is fetched first, then the
segment a live player starts on (the third from the end, where live
players begin), and the time runs to that segment's first body byte. Prints "headers H first_byte B" in ms."""

import socket
import sys
import time
from urllib.parse import urljoin, urlsplit


def get(url, start, stop_at_body):
    """Returns (ms to the headers' end, ms to the first body byte, body)."""
    parts = urlsplit(url)
    path = parts.path + ("?" + parts.query if parts.query else "")
    with socket.create_connection((parts.hostname, parts.port or 80), timeout=10) as sock:
        sock.sendall(f"GET {path} HTTP/1.0\r\nHost: {parts.netloc}\r\n\r\n".encode())
        received = b""
        headers_ms = None
        while True:
            data = sock.recv(65536)
            if not data:
                break
            now = (time.monotonic() - start) * 1000
            received += data
            if headers_ms is None and b"\r\n\r\n" in received:
                headers_ms = now
            if headers_ms is not None:
                body = received.split(b"\r\n\r\n", 1)[1]
                if body and stop_at_body:
                    return headers_ms, now, body
        if headers_ms is None:
            raise SystemExit(f"no answer from {url}")
        return headers_ms, None, received.split(b"\r\n\r\n", 1)[1]


def main():
    url = sys.argv[1]
    start = time.monotonic()
    if urlsplit(url).path.endswith(".m3u8"):
        _, _, listing = get(url, start, stop_at_body=False)
        segments = [line for line in listing.decode().splitlines() if line and not line.startswith("#")]
        if not segments:
            raise SystemExit(f"no segment in {url}")
        url = urljoin(url, segments[max(0, len(segments) - 3)])
    headers_ms, first_byte_ms, _ = get(url, start, stop_at_body=True)
    if first_byte_ms is None:
        raise SystemExit(f"no body from {url}")
    print(f"headers {headers_ms:.0f} first_byte {first_byte_ms:.0f}")


if __name__ == "__main__":
    main()
