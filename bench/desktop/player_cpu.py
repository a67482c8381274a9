#!/usr/bin/python3
"""The window player's cost under a virtual X server: frames per second and CPU share of one core
over 10 s on the main screen and on the activity selection screen.

  xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 bench/desktop/player_cpu.py \
      --player build-desktop/desktop/vellamoor

CPU is user + system time of the whole player process (every thread, the JVM's too) from
/proc/PID/stat; frames come from the player's own count (VELLAMOOR_STATS). Exits 1 when a screen
misses 60 fps (at least 58 counted) or uses more than a quarter of a core.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/e2e"))
import player_window_test as window  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def stats_lines(events):
    """(play time, frame count) of every stats line of the player in the event log."""
    found = []
    with open(events) as f:
        for line in f:
            if " log Player: frame " in line:
                time_text, rest = line.split(" log Player: frame ", 1)
                found.append((float(time_text), int(rest.split(",", 1)[0])))
    return found


def measure(player, events, seconds):
    """Frames per second (between the player's own stats lines) and CPU share over `seconds`."""
    before = len(stats_lines(events))
    cpu0, t0 = cpu_seconds(player.pid), time.time()
    time.sleep(seconds)
    cpu1, t1 = cpu_seconds(player.pid), time.time()
    time.sleep(1.2)  # the stats line after the span is written
    lines = stats_lines(events)[max(0, before - 1):]
    (start, first), (end, last) = lines[0], lines[-1]
    return (last - first) / (end - start), (cpu1 - cpu0) / (t1 - t0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="vellamoor-cpu-")
    events = os.path.join(work, "events.log")
    window.EVENTS = events
    env = dict(os.environ, VELLAMOOR_EVENT_LOG=events, VELLAMOOR_STATS="1")
    player = subprocess.Popen([args.player, "--data-dir", os.path.join(work, "data"),
                               "--seed", "1", "--lang", "en"], env=env)
    deadline = time.time() + 60
    win = window.find_window("Vellamoor", deadline)
    window.wait_event(events, " scene mainscreen", deadline, player)
    time.sleep(4)  # the main screen's buttons have come in
    results = [("main screen",) + measure(player, events, args.seconds)]

    x, y, w, h = window.geometry(win)
    subprocess.run(["xdotool", "mousemove", str(int(x + 529 * w / 1024)),
                    str(int(y + (768 - 390) * h / 768))], check=True)
    time.sleep(0.1)
    subprocess.run(["xdotool", "click", "1"], check=True)
    window.wait_event(events, " scene levelscreen", time.time() + 30, player)
    time.sleep(3)
    results.append(("activity selection",) + measure(player, events, args.seconds))

    window.X11().close_window(win)
    player.wait(timeout=10)
    ok = True
    for name, fps, share in results:
        good = fps >= 58 and share <= 0.25
        ok = ok and good
        print("%-20s %5.1f frames/s  %5.1f %% of one core%s"
              % (name, fps, share * 100, "" if good else "  (over the budget)"))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
