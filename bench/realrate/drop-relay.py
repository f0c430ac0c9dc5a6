#!/usr/bin/env python3
"""A loopback TCP relay that cuts every connection a while after it came.

    drop-relay.py UPSTREAM_PORT SECONDS close|reset

Listens on a free loopback port (printed as "port N" on standard output),
forwards each connection to 127.0.0.1:UPSTREAM_PORT in both directions, and
SECONDS after accepting it ends both sides: "close" with an orderly shutdown
(the server ends the stream), "reset" with SO_LINGER 0 (the connection is
reset, as a router or a crashed server does). Logs one line per connection
to standard error.

icecast2 cannot drop its listeners on a timer, and no Debian tool relays
with a deadline per connection and a choice of close or reset (socat's
timeouts count idle time), so this is written by hand, standard library only.
"""

import socket
import struct
import sys
import threading
import time


def pump(source, target, done):
    try:
        while not done.is_set():
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    done.set()


def serve(client, upstream_port, seconds, mode, number):
    accepted = time.monotonic()
    try:
        server = socket.create_connection(("127.0.0.1", upstream_port))
    except OSError as error:
        print(f"connection {number}: upstream refused: {error}", file=sys.stderr, flush=True)
        client.close()
        return
    done = threading.Event()
    for source, target in ((client, server), (server, client)):
        threading.Thread(target=pump, args=(source, target, done), daemon=True).start()
    done.wait(seconds)
    ended_by_peer = done.is_set() and time.monotonic() - accepted < seconds
    done.set()
    # The pump threads are blocked reading these sockets, and a socket that
    # a thread still reads is not let go by close(): shutting down its
    # reading side first wakes them, so that the reset or the goodbye goes
    # out now and not when the peer next sends something.
    if mode == "reset" and not ended_by_peer:
        client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        how_down = socket.SHUT_RD
    else:
        how_down = socket.SHUT_RDWR
    for sock, down in ((client, how_down), (server, socket.SHUT_RDWR)):
        try:
            sock.shutdown(down)
        except OSError:
            pass
    time.sleep(0.05)  # the pump threads return from their reads
    client.close()
    server.close()
    how = "ended by a peer" if ended_by_peer else mode
    print(f"connection {number}: {how} after {time.monotonic() - accepted:.1f} s", file=sys.stderr, flush=True)


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("close", "reset"):
        print(__doc__, file=sys.stderr)
        return 2
    upstream_port, seconds, mode = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(f"port {listener.getsockname()[1]}", flush=True)
    number = 0
    while True:
        client, _ = listener.accept()
        number += 1
        threading.Thread(target=serve, args=(client, upstream_port, seconds, mode, number), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
