#!/usr/bin/python3
# Listens on the accessibility bus to the player's main window and prints,
# as they come, the changes a screen reader is told of: the status labels'
# names and descriptions. Prints "ready" once it listens, then the window's
# status labels as they are at start; ends after SECONDS (argument 1).
import sys

import pyatspi
from gi.repository import GLib

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10
LABELS = ("播放状态", "播放时间", "码率", "Playback state", "Playing time", "Bit rate")


def player():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name in ("云雀星网络收音机", "Skylark Internet Radio", "Ondalo"):
            return app
    return None


def labels(root):
    found = []
    def walk(node, depth=0):
        if node is None or depth > 12:
            return
        if node.getRoleName() == "label" and node.name in LABELS:
            found.append(node)
        for child in node:
            walk(child, depth + 1)
    walk(root)
    return found


def heard(node):
    return f"{node.getRoleName()} “{node.name}”: “{node.description}”"


def changed(event):
    if event.source is not None and event.source.name in LABELS:
        # Qt sends no new value with the event: the reader asks, as this does.
        print(f"{event.type}: {heard(event.source)}", flush=True)


app = None
for _ in range(100):
    app = player()
    if app is not None:
        break
    GLib.usleep(100000)
if app is None:
    print("the player is not on the accessibility bus", file=sys.stderr)
    sys.exit(1)
for frame in app:
    print(f"window {frame.getRoleName()} “{frame.name}”", flush=True)
    for label in labels(frame):
        print("  " + heard(label), flush=True)
pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-description",
                                       "object:property-change:accessible-name")
print("ready", flush=True)
GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
pyatspi.Registry.start()
for frame in app:
    for label in labels(frame):
        print("at the end  " + heard(label), flush=True)
