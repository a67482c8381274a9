#!/usr/bin/python3
"""The player in a real X window (run under xvfb-run): it draws what the headless runner draws,
takes a mouse click, and quits cleanly when the window is closed.

Steps come from the command line, in order:
  --wait-scene NAME          wait until the event log shows `scene NAME`
  --wait-log LINE            wait until the event log shows `log LINE`
  --settle S                 let S seconds pass
  --compare PNG SHARE        capture the window; at least SHARE of its pixels match PNG
  --click X Y                click at design point (X, Y) (GL space, origin bottom-left)
  --key KEY                  press a key (xdotool name)
  --expect-exit              the player must quit by itself (exit status 0); ends the steps
Otherwise the window is closed as a window manager closes it and the player must exit with 0.
"""

import argparse
import ctypes
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab

DESIGN_W, DESIGN_H = 1024, 768


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class X11:
    """The little of Xlib needed to close a window politely (WM_DELETE_WINDOW)."""

    def __init__(self):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")

    def close_window(self, window):
        protocols = self.lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        delete = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = protocols
        event.xclient.format = 32
        event.xclient.data[0] = delete
        event.xclient.data[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.display)


EVENTS = None


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    if EVENTS and os.path.exists(EVENTS):
        with open(EVENTS) as f:
            print("events so far:\n" + f.read(), file=sys.stderr)
    sys.exit(1)


def find_window(title, deadline):
    while time.time() < deadline:
        out = subprocess.run(["xdotool", "search", "--name", title], capture_output=True,
                             text=True).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.1)
    fail("no window titled %s appeared" % title)


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                         capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def capture(window):
    x, y, w, h = geometry(window)
    return ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ.get("DISPLAY"))


def matching_share(shot, reference_path, tolerance=12):
    reference = Image.open(reference_path).convert("RGB")
    shot = shot.convert("RGB").resize(reference.size)
    diff = ImageChops.difference(shot, reference).convert("L")
    histogram = diff.histogram()
    return sum(histogram[:tolerance + 1]) / float(reference.size[0] * reference.size[1])


def wait_event(events_path, wanted, deadline, player):
    """Waits until a line of the event log ends with `wanted`."""
    while time.time() < deadline:
        if player.poll() is not None:
            fail("the player exited early with %d" % player.returncode)
        try:
            with open(events_path) as f:
                if any(line.rstrip("\n").endswith(wanted) for line in f):
                    return
        except FileNotFoundError:
            pass
        time.sleep(0.1)
    fail("no event%s" % wanted)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--keep", help="directory for the captures")
    args, steps = parser.parse_known_args()

    work = tempfile.mkdtemp(prefix="vellamoor-window-")
    keep = args.keep or work
    os.makedirs(keep, exist_ok=True)
    events = os.path.join(work, "events.log")
    global EVENTS
    EVENTS = events
    env = dict(os.environ, VELLAMOOR_EVENT_LOG=events)
    player = subprocess.Popen([args.player, "--data-dir", os.path.join(work, "data"),
                               "--seed", "1", "--lang", "en"], env=env)
    deadline = time.time() + args.timeout
    window = find_window("Vellamoor", deadline)
    x11 = X11()
    shots = 0
    i = 0
    while i < len(steps):
        step = steps[i]
        if step == "--wait-scene":
            wait_event(events, " scene " + steps[i + 1], deadline, player)
            i += 2
        elif step == "--wait-log":
            wait_event(events, " log " + steps[i + 1], deadline, player)
            i += 2
        elif step == "--settle":
            time.sleep(float(steps[i + 1]))
            i += 2
        elif step == "--compare":
            shot = capture(window)
            shots += 1
            shot.save(os.path.join(keep, "window-%d.png" % shots))
            share = matching_share(shot, steps[i + 1])
            print("window capture %d matches %s on %.1f%% of its pixels"
                  % (shots, steps[i + 1], share * 100))
            if share < float(steps[i + 2]):
                fail("the window does not show the headless frame")
            i += 3
        elif step == "--click":
            x, y, w, h = geometry(window)
            px = x + float(steps[i + 1]) * w / DESIGN_W
            py = y + (DESIGN_H - float(steps[i + 2])) * h / DESIGN_H
            subprocess.run(["xdotool", "mousemove", str(int(px)), str(int(py))], check=True)
            time.sleep(0.1)
            subprocess.run(["xdotool", "click", "1"], check=True)
            i += 3
        elif step == "--key":
            subprocess.run(["xdotool", "key", steps[i + 1]], check=True)
            i += 2
        elif step == "--expect-exit":
            try:
                status = player.wait(timeout=max(1.0, deadline - time.time()))
            except subprocess.TimeoutExpired:
                player.kill()
                fail("the player did not quit by itself")
            if status != 0:
                fail("the player quit with %d" % status)
            print("ok: the player quit by itself")
            return
        else:
            fail("unknown step " + step)
    x11.close_window(window)
    try:
        status = player.wait(timeout=10)
    except subprocess.TimeoutExpired:
        player.kill()
        fail("the player did not quit when its window was closed")
    if status != 0:
        fail("the player exited with %d after its window was closed" % status)
    print("ok")


if __name__ == "__main__":
    main()
