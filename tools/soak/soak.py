#!/usr/bin/python3
"""Reliability runs of the real game in the headless runner.

  soak.py random  seeded random input aimed at every screen (taps, drags, two- and three-finger
                  touches with cancels, back-key storms, background/foreground, host callbacks
                  with odd strings); counts crashes, sanitizer reports, hangs, "missing" lines
                  and scene changes. Every run prints its seed; --seed S --runs 1 replays it.
  soak.py kills   plays that write the settings store (and nail pictures where nail art
                  exists), killed with SIGKILL at random moments; after each kill every file
                  must hold an old or a new complete content and the next launch must start
                  cleanly.
  soak.py assets  every asset the game loads, in turn missing, truncated and replaced by junk
                  of another format; the screens using it must still build and play.
  soak.py memory  one long play of random input visiting every screen in turn, its resident
                  size sampled every few seconds of real time: the peak of the first and of the
                  last minutes (10 of 30 by default) must be within 5 %.

Each mode ends with the line "N passed, N failed". Run it on a player built with
AddressSanitizer and UndefinedBehaviorSanitizer (scripts/soak builds one) to catch memory
faults; any player works for the other counts.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

# How to reach each screen from launch, in design points (origin bottom-left) and seconds.
MAIN = ["wait 3.5"]
LEVEL = MAIN + ["tap 529 390", "wait 2.5"]
ACTIVITY_BUTTONS = {1: (323, 492), 2: (534, 504), 3: (737, 484), 4: (313, 229), 5: (532, 228),
                    6: (739, 229)}
ROUTES = {"main": MAIN, "level": LEVEL,
          "language": MAIN + ["tap 63 703", "wait 1"]}
for number, (x, y) in ACTIVITY_BUTTONS.items():
    ROUTES["activity%d" % number] = LEVEL + ["tap %d %d" % (x, y), "wait 2"]
# Manifest screen names and the route that shows them.
SCREEN_ROUTES = {"main": "main", "level": "level", "language": "language", "water": "activity1",
                 "spa": "activity2", "makeup": "activity3", "makeup_items": "activity3",
                 "dressup": "activity4", "dressup_items": "activity4", "dressup_worn": "activity4",
                 "nails": "activity5", "nails2": "activity5", "nails2_items": "activity5",
                 "nails2_tops": "activity5", "kitchen": "activity6", "party": "activity6"}

ODD_STRINGS = ["90", "98", "0", "-1", "100", "2147483648", "99999999999999999999", "abc", "9O",
               "\u0663\u0660", "%s%n", "../../x", "1e9", "0x5a", "nan"]
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "ERROR: UndefinedBehaviorSanitizer")
# No JVM, so that LeakSanitizer can run: the host calls are skipped, the game is the same.
NO_HOST = "/nonexistent/vellamoor-host.jar"


def point(rng):
    return "%d %d" % (rng.randint(-20, 1044), rng.randint(-20, 788))


def random_events(rng, seconds):
    """Random input lines lasting about `seconds` of virtual time."""
    lines, elapsed = [], 0.0
    while elapsed < seconds:
        roll = rng.random()
        if roll < 0.30:
            lines.append("tap " + point(rng))
        elif roll < 0.45:
            d = rng.uniform(0.05, 1.5)
            lines.append("drag %s %s %.2f" % (point(rng), point(rng), d))
            elapsed += d
        elif roll < 0.60:
            fingers = list(range(1, rng.randint(2, 3) + 1))
            for f in fingers:
                lines.append("down %d %s" % (f, point(rng)))
            for _ in range(rng.randint(1, 6)):
                lines.append("move %d %s" % (rng.choice(fingers), point(rng)))
                lines.append("wait 0.05")
                elapsed += 0.05
            for f in fingers:
                lines.append(("up %d %s" % (f, point(rng))) if rng.random() < 0.7 else
                             "cancel %d" % f)
        elif roll < 0.64:
            lines.extend(["back"] * rng.randint(1, 5))
        elif roll < 0.68:
            # Many touches within one frame.
            lines.extend("tap " + point(rng) for _ in range(rng.randint(5, 30)))
        elif roll < 0.74:
            lines.append("background")
            if rng.random() < 0.5:
                w = rng.uniform(0.0, 2.0)
                lines.append("wait %.2f" % w)
                elapsed += w
            lines.append("foreground")
        elif roll < 0.80:
            callback = rng.choice(["ScaleMyView", "ScaleMyView", "isAdColonyAdAvailable",
                                   "AdColonyVideoShown", "saveShareCallback"])
            if callback == "ScaleMyView":
                word = rng.choice(ODD_STRINGS)
                # The script's words hold no spaces; a digit string stands for the rest.
                lines.append("host ScaleMyView %s" % ("".join(word.split()) or "1"))
            else:
                lines.append("host " + callback)
        w = rng.choice([0.0, 0.02, 0.1, 0.3, 0.7, 1.5, 3.0])
        if w:
            lines.append("wait %.2f" % w)
            elapsed += w
    return lines


def run_player(player, script_lines, out, seed, data_dir, wall_cap, env, sample_rss=False):
    """Runs one headless play; returns a dict of what happened."""
    os.makedirs(out, exist_ok=True)
    script = os.path.join(out, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(script_lines) + "\n")
    command = [player, "--headless", "--script", script, "--out", out, "--seed", str(seed),
               "--data-dir", data_dir, "--lang", "en"]
    started = time.monotonic()
    with open(os.path.join(out, "stderr.txt"), "wb") as errors:
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors, env=env)
        samples = []
        timer = threading.Timer(wall_cap, process.kill)
        timer.start()
        # wait4 (not poll, which would reap the child first) gives the run's own peak memory.
        pid, status, usage = os.wait4(process.pid, os.WNOHANG if sample_rss else 0)
        while pid == 0:
            samples.append((time.monotonic() - started, rss_kib(process.pid)))
            time.sleep(0.2)
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        process.returncode = os.waitstatus_to_exitcode(status)
        hung = not timer.is_alive() and process.returncode == -signal.SIGKILL
        timer.cancel()
    with open(os.path.join(out, "stderr.txt"), encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    events = read_text(os.path.join(out, "events.log"))
    return {"status": process.returncode, "hung": hung,
            "report": any(m in stderr for m in SANITIZER_MARKERS),
            "missing": sum(1 for l in events.splitlines() if " missing " in l),
            "scenes": sum(1 for l in events.splitlines() if " scene " in l),
            "events": events, "stderr": stderr, "wall": time.monotonic() - started,
            "rss_kib": usage.ru_maxrss, "samples": [s for s in samples if s[1]]}


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def sanitizer_env(base=None):
    env = dict(base or os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:halt_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env["VELLAMOOR_HOST_JAR"] = NO_HOST
    return env


def finish(passed, failed, extra=""):
    if extra:
        print(extra)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


# --- random input --------------------------------------------------------------------------

def soak_random(args):
    screens = args.screens.split(",")
    for s in screens:
        if s not in ROUTES:
            sys.exit("soak: unknown screen %r (known: %s)" % (s, ", ".join(sorted(ROUTES))))
    env = sanitizer_env()
    totals = {}

    def one(i):
        seed = args.seed + i
        screen = screens[i % len(screens)]
        rng = random.Random(seed)
        lines = ROUTES[screen] + random_events(rng, args.virtual)
        out = os.path.join(args.out, "%s-seed%d" % (screen, seed))
        data = tempfile.mkdtemp(prefix="soak-data-")
        try:
            r = run_player(args.player, lines, out, seed, data, args.wall_cap, env,
                           sample_rss=args.sample_rss)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        r.update(screen=screen, seed=seed, virtual=args.virtual + route_seconds(screen))
        bad = r["status"] != 0 or r["hung"] or r["report"]
        if not bad and not args.keep:
            shutil.rmtree(out, ignore_errors=True)
        return r, bad

    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for r, bad in pool.map(one, range(args.runs)):
            t = totals.setdefault(r["screen"], dict(runs=0, virtual=0.0, crashes=0, errors=0,
                                                    reports=0, hangs=0, missing=0, scenes=0,
                                                    rss=0))
            t["runs"] += 1
            t["virtual"] += r["virtual"]
            t["crashes"] += int(r["status"] < 0 and not r["hung"])
            t["errors"] += int(r["status"] > 0 and not r["report"])
            t["reports"] += int(r["report"])
            t["hangs"] += int(r["hung"])
            t["missing"] += r["missing"]
            t["scenes"] += r["scenes"]
            t["rss"] = max(t["rss"], r["rss_kib"])
            if bad:
                failed += 1
                print("FAIL %s seed %d: status %d%s%s (replay: soak.py random --screens %s "
                      "--seed %d --runs 1 --virtual %g --keep)" %
                      (r["screen"], r["seed"], r["status"], " hang" if r["hung"] else "",
                       " sanitizer report" if r["report"] else "", r["screen"], r["seed"],
                       args.virtual))
                tail = r["stderr"].strip().splitlines()[-15:]
                print("\n".join("    " + l for l in tail))
            else:
                passed += 1
            if r["samples"]:
                print_growth(r)
    print("%-10s %5s %10s %7s %6s %7s %5s %7s %6s %9s" % (
        "screen", "runs", "virtual h", "crashes", "errors", "reports", "hangs", "missing",
        "scenes", "peak MiB"))
    for screen in dict.fromkeys(screens):
        t = totals.get(screen)
        if t:
            print("%-10s %5d %10.2f %7d %6d %7d %5d %7d %6d %9.1f" %
                  (screen, t["runs"], t["virtual"] / 3600, t["crashes"], t["errors"],
                   t["reports"], t["hangs"], t["missing"], t["scenes"], t["rss"] / 1024))
    return finish(passed, failed)


def route_seconds(screen):
    return sum(float(l.split()[1]) for l in ROUTES[screen] if l.startswith("wait"))


def print_growth(r):
    """The resident size early in the run (its second tenth, past the start-up) against its last
    tenth: a leak shows as growth once every screen's pictures are loaded."""
    samples = r["samples"]
    tenth = max(1, len(samples) // 10)
    early = max(s[1] for s in samples[tenth:2 * tenth] or samples[:tenth])
    last = max(s[1] for s in samples[-tenth:])
    print("  %s seed %d: RSS %d samples; second tenth %.1f MiB, last tenth %.1f MiB (%+.1f %%)" %
          (r["screen"], r["seed"], len(samples), early / 1024, last / 1024,
           100.0 * (last - early) / early))


# --- memory over one long play --------------------------------------------------------------

# From any screen back to the main screen: the back key leads home from every screen, and on the
# main screen it only asks the host (absent here) to leave.
HOME = ["back", "wait 1.5"] * 4


def script_seconds(lines):
    """Virtual seconds a script's lines take.

    >>> script_seconds(["wait 1.5", "tap 1 2", "drag 0 0 5 5 0.25", "pinch 1 0 0 2 5 5 2"])
    3.75
    """
    total = 0.0
    for line in lines:
        words = line.split()
        if words[0] in ("wait", "drag", "pinch"):
            total += float(words[-1])
    return total


def memory_script(rng, screens, per_screen, seconds, draw_every):
    """Launch, then random input on each screen in turn (home and along its route between them)
    until `seconds` of virtual time; the frame is drawn (a screenshot, always the same file)
    every `draw_every` seconds of play, as a device draws it, so the renderer's memory counts.

    >>> lines = memory_script(random.Random(1), ["level"], 20, 60, 5)
    >>> 60 <= script_seconds(lines) and lines.count("screenshot soak") >= 10
    True
    """
    lines, elapsed, drawn = list(MAIN), route_seconds("main"), 0.0
    while elapsed < seconds:
        for screen in screens:
            for line in HOME + ROUTES[screen][len(MAIN):] + random_events(rng, per_screen):
                lines.append(line)
                elapsed += script_seconds([line])
                if elapsed - drawn >= draw_every:
                    lines.append("screenshot soak")
                    drawn = elapsed
    return lines


def window_peaks(samples, window):
    """The peak of the samples [(seconds, kib)] in the first and in the last `window` seconds.

    >>> window_peaks([(0, 10), (5, 30), (10, 20), (15, 25), (20, 22)], 6)
    (30, 25)
    """
    start, end = samples[0][0], samples[-1][0]
    first = max(k for t, k in samples if t < start + window)
    last = max(k for t, k in samples if t > end - window)
    return first, last


def sample_process(process, minutes, every):
    """[(seconds, kib)] of the running process every `every` seconds; stops it after `minutes`.
    Returns the samples and whether it was stopped (rather than ending by itself)."""
    started, samples = time.monotonic(), []
    while process.poll() is None:
        now = time.monotonic() - started
        if now >= minutes * 60:
            process.kill()
            process.wait()
            return samples, True
        kib = rss_kib(process.pid)
        if kib:
            samples.append((now, kib))
        time.sleep(every)
    return samples, False


def soak_memory(args):
    screens = args.screens.split(",")
    rng = random.Random(args.seed)
    lines = memory_script(rng, screens, args.per_screen, args.virtual_hours * 3600,
                          args.draw_every)
    out = os.path.join(args.out, "memory-seed%d" % args.seed)
    os.makedirs(out, exist_ok=True)
    script = os.path.join(out, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    data = tempfile.mkdtemp(prefix="soak-data-")
    command = [args.player, "--headless", "--script", script, "--out", out, "--seed",
               str(args.seed), "--data-dir", data, "--lang", "en"]
    print("memory: %d script lines, %.1f virtual hours, %g minutes of real time, every %g s" %
          (len(lines), script_seconds(lines) / 3600, args.minutes, args.every))
    print("  " + " ".join(command))
    try:
        with open(os.path.join(out, "stderr.txt"), "wb") as errors:
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors,
                                       env=sanitizer_env())
            samples, stopped = sample_process(process, args.minutes, args.every)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    with open(os.path.join(out, "rss.csv"), "w", encoding="utf-8") as f:
        f.write("seconds,rss_kib\n" + "".join("%.1f,%d\n" % s for s in samples))
    events = read_text(os.path.join(out, "events.log")).splitlines()
    print_memory(samples, args.window * 60, events)
    problems = []
    if not stopped:
        if process.returncode != 0:
            problems.append("the player ended with status %d" % process.returncode)
        else:
            problems.append("the script ended after %.1f minutes: give more --virtual-hours" %
                            (samples[-1][0] / 60 if samples else 0))
    if len(samples) >= 2:
        first, last = window_peaks(samples, args.window * 60)
        growth = 100.0 * (last - first) / first
        print("peak RSS: first %g min %.1f MiB, last %g min %.1f MiB (%+.1f %%)" %
              (args.window, first / 1024, args.window, last / 1024, growth))
        if abs(growth) > args.tolerance:
            problems.append("the peaks differ by more than %g %%" % args.tolerance)
    else:
        problems.append("no samples")
    for p in problems:
        print("FAIL memory: " + p)
    return finish(int(not problems), int(bool(problems)), "samples in %s" %
                  os.path.join(out, "rss.csv"))


def print_memory(samples, window, events):
    """Peaks per window of real time, the virtual time reached and the scenes that ran."""
    last_event = events[-1].split(" ", 1)[0] if events else "0"
    scenes = {}
    for line in events:
        words = line.split()
        if len(words) >= 3 and words[1] == "scene":
            scenes[words[2]] = scenes.get(words[2], 0) + 1
    print("virtual time reached %.2f h; scenes started: %s" % (
        float(last_event) / 3600 if re.match(r"^[\d.]+$", last_event) else 0.0,
        ", ".join("%s %d" % kv for kv in sorted(scenes.items()))))
    buckets = {}
    for t, kib in samples:
        b = int(t // window)
        buckets[b] = max(buckets.get(b, 0), kib)
    print("peak RSS per %g min: %s MiB" % (window / 60, " ".join(
        "%.1f" % (buckets[b] / 1024) for b in sorted(buckets))))


# --- kills during saves --------------------------------------------------------------------

LANGUAGE_BUTTONS = [(269, 594), (440, 594), (605, 594), (765, 594), (269, 393), (440, 393),
                    (605, 393), (765, 393), (269, 201), (440, 201), (605, 201)]


# Where each finger's nail is on the first nail art screen.
NAILS = [(433, 682), (347, 703), (272, 688), (187, 588), (555, 485)]
APPLY_ONE, APPLY_ALL = (556, 690), (448, 690)


def settings_script(rng):
    """A long play that stores the language and the music switch again and again."""
    lines = list(MAIN)
    for _ in range(400):
        if rng.random() < 0.7:
            x, y = rng.choice(LANGUAGE_BUTTONS)
            lines += ["tap 63 703", "wait 0.6", "tap %d %d" % (x, y), "wait 3.6"]
        else:
            lines += ["tap 728 242", "wait 0.3"]
    return lines


def nails_script(rng):
    """A long play that paints a nail and saves it (one finger or all five) again and again."""
    lines = ROUTES["activity5"] + ["wait 4"]
    for _ in range(150):
        x, y = rng.choice(NAILS)
        apply = APPLY_ALL if rng.random() < 0.3 else APPLY_ONE
        lines += ["tap %d %d" % (x, y), "wait 3.5",
                  "tap 710 %d" % rng.choice([590, 475, 360]), "wait 0.3",
                  "drag 250 380 400 560 0.3", "drag 200 467 450 467 0.3",
                  "tap %d %d" % apply, "wait 2.5"]
    return lines


def check_png(path):
    """Whether the file is a complete PNG: signature, chunks with good CRCs, IDAT inflates."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    pos, idat, seen_end = 8, b"", False
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return False
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            return False
        if kind == b"IDAT":
            idat += body
        if kind == b"IEND":
            seen_end = True
            break
        pos += 12 + length
    try:
        zlib.decompress(idat)
    except zlib.error:
        return False
    return seen_end


def check_files(data_dir):
    """Problems with the files a killed play left; [] when all are whole."""
    problems = []
    for name in sorted(os.listdir(data_dir)):
        path = os.path.join(data_dir, name)
        if name == "settings.json":
            try:
                with open(path, encoding="utf-8") as f:
                    if not isinstance(json.load(f), dict):
                        problems.append("settings.json is not an object")
            except (OSError, ValueError) as e:
                problems.append("settings.json does not parse: %s" % e)
        elif name.endswith(".png") and not name.startswith("."):
            if not check_png(path):
                problems.append("%s does not decode" % name)
    return problems


def soak_kills(args):
    rng = random.Random(args.seed)
    env = dict(os.environ, VELLAMOOR_HOST_JAR=NO_HOST)
    passed = failed = 0
    data = tempfile.mkdtemp(prefix="soak-kills-")
    out = os.path.join(args.out, "kills")
    os.makedirs(out, exist_ok=True)
    scripts = []
    for name, make in (("settings", settings_script), ("nails", nails_script)):
        path = os.path.join(out, name + ".txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(make(rng)) + "\n")
        scripts.append(path)
    try:
        for i in range(args.count):
            # Settings and nail pictures in turn, on one data folder that every kill leaves to the
            # next launch.
            command = [args.player, "--headless", "--script", scripts[i % 2], "--out",
                       os.path.join(out, "run"), "--data-dir", data, "--seed", str(i)]
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, env=env)
            time.sleep(rng.uniform(0.05, args.max_delay))
            process.send_signal(signal.SIGKILL)
            process.wait()
            problems = check_files(data)
            relaunch = run_player(args.player, ["wait 2"], os.path.join(out, "relaunch"), i, data,
                                  args.wall_cap, env)
            if relaunch["status"] != 0:
                problems.append("relaunch exited with %d" % relaunch["status"])
            if "unusable" in relaunch["events"]:
                problems.append("relaunch found a broken store: " + " ".join(
                    l for l in relaunch["events"].splitlines() if "unusable" in l))
            if problems:
                failed += 1
                print("FAIL kill %d: %s" % (i, "; ".join(problems)))
                # Start the next kill from a clean folder, keeping this one to look at.
                kept = os.path.join(out, "failed-%d" % i)
                shutil.copytree(data, kept, dirs_exist_ok=True)
                shutil.rmtree(data, ignore_errors=True)
                os.makedirs(data)
            else:
                passed += 1
        pictures = sorted(n for n in os.listdir(data) if n.startswith("ImagePhoto"))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return finish(passed, failed, "nail pictures present after the last kill: %s" %
                  (", ".join(pictures) or "none"))


# --- every asset broken in turn ------------------------------------------------------------

def manifest_screens(manifest_dir):
    """Asset file name → the screen attribute its manifest line gives ("" when none)."""
    screens = {}
    for list_name in sorted(os.listdir(manifest_dir)):
        with open(os.path.join(manifest_dir, list_name), encoding="utf-8") as f:
            for line in f:
                if not line.strip() or line.startswith("#") or "|" not in line:
                    continue
                name_part, _, attributes = line.partition("|")
                screen = re.search(r"\bscreen=(\S+)", attributes)
                name, _, numbers = name_part.strip().partition(" @ ")
                names = [name]
                if numbers:
                    first, _, last = numbers.partition("-")
                    names = [name % n for n in range(int(first), int(last) + 1)]
                for n in names:
                    screens[n] = screen.group(1) if screen else ""
    return screens


def broken_bytes(way, original):
    if way == "truncated":
        return original[:max(1, len(original) // 3)]
    if way == "junk":
        # Another format entirely: a little JSON where a picture or sound was, a PNG elsewhere.
        if original.startswith(b"\x89PNG") or original[:3] in (b"ID3", b"Ogg") or \
                original[:2] == b"\xff\xfb":
            return b'{"not": "a picture or a sound"}\n'
        return b"\x89PNG\r\n\x1a\n" + os.urandom(200)
    raise ValueError(way)


def soak_assets(args):
    screens = manifest_screens(args.manifest)
    names = sorted(n for n in os.listdir(args.assets) if not n.startswith("."))
    chosen = names[::args.every]
    ways = args.ways.split(",")
    env = sanitizer_env()

    def one(case):
        name, way = case
        shadow = tempfile.mkdtemp(prefix="soak-assets-")
        data = tempfile.mkdtemp(prefix="soak-data-")
        try:
            for n in names:
                if n != name:
                    os.symlink(os.path.join(os.path.abspath(args.assets), n),
                               os.path.join(shadow, n))
            if way != "missing":
                with open(os.path.join(args.assets, name), "rb") as f:
                    original = f.read()
                with open(os.path.join(shadow, name), "wb") as f:
                    f.write(broken_bytes(way, original))
            route = SCREEN_ROUTES.get(screens.get(name, ""), "level")
            rng = random.Random(hash((name, way)) & 0xffff)
            lines = ROUTES[route] + random_events(rng, args.virtual)
            out = os.path.join(args.out, "assets", "%s-%s" % (re.sub(r"[^\w.-]", "_", name), way))
            r = run_player(args.player, lines, out, 1, data, args.wall_cap,
                           dict(env, VELLAMOOR_ASSET_DIR=shadow))
            named = name in r["events"]
            bad = r["status"] != 0 or r["hung"] or r["report"]
            if not bad and not args.keep:
                shutil.rmtree(out, ignore_errors=True)
            return name, way, route, r, bad, named
        finally:
            shutil.rmtree(shadow, ignore_errors=True)
            shutil.rmtree(data, ignore_errors=True)

    cases = [(n, w) for n in chosen for w in ways]
    passed = failed = unnamed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for name, way, route, r, bad, named in pool.map(one, cases):
            if bad:
                failed += 1
                print("FAIL %s %s on %s: status %d%s%s" % (name, way, route, r["status"],
                      " hang" if r["hung"] else "", " sanitizer report" if r["report"] else ""))
                print("\n".join("    " + l for l in r["stderr"].strip().splitlines()[-15:]))
            else:
                passed += 1
                unnamed += int(not named)
    return finish(passed, failed, "%d of %d files broken in %d ways; %d cases where the short play "
                  "never loaded the file (no line named it)" %
                  (len(chosen), len(names), len(ways), unnamed))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--player", required=True, help="the vellamoor program")
    parser.add_argument("--out", default="build/soak", help="folder for failed runs' output")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--wall-cap", type=float, default=300.0,
                        help="seconds of real time after which a run counts as hung")
    parser.add_argument("--keep", action="store_true", help="keep the output of passing runs")
    parser.add_argument("--seed", type=int, default=1)
    modes = parser.add_subparsers(dest="mode", required=True)
    r = modes.add_parser("random")
    r.add_argument("--screens", default=",".join(["main", "level", "language"] +
                                                  ["activity%d" % n for n in range(1, 7)]))
    r.add_argument("--runs", type=int, default=18)
    r.add_argument("--virtual", type=float, default=120.0,
                   help="seconds of virtual time of random input per run")
    r.add_argument("--sample-rss", action="store_true",
                   help="sample the resident size five times a second (growth over a long run)")
    k = modes.add_parser("kills")
    k.add_argument("--count", type=int, default=100)
    k.add_argument("--max-delay", type=float, default=1.5,
                   help="latest kill, in seconds of real time after the start")
    a = modes.add_parser("assets")
    a.add_argument("--assets", default="assets")
    a.add_argument("--manifest", default="tools/assetgen/manifest")
    a.add_argument("--every", type=int, default=1, help="every n-th file only")
    a.add_argument("--ways", default="missing,truncated,junk")
    a.add_argument("--virtual", type=float, default=8.0)
    m = modes.add_parser("memory")
    # Also after the mode, where scripts/soak --memory passes its options.
    m.add_argument("--seed", type=int, default=argparse.SUPPRESS)
    m.add_argument("--screens", default=",".join(["level", "language"] +
                                                  ["activity%d" % n for n in range(1, 7)]))
    m.add_argument("--minutes", type=float, default=30.0, help="real time the play runs")
    m.add_argument("--window", type=float, default=10.0,
                   help="minutes at the start and at the end whose peaks are compared")
    m.add_argument("--every", type=float, default=2.0, help="seconds between samples")
    m.add_argument("--tolerance", type=float, default=5.0, help="allowed difference, in %%")
    m.add_argument("--per-screen", type=float, default=300.0,
                   help="virtual seconds of random input on each screen before the next")
    m.add_argument("--draw-every", type=float, default=1.0,
                   help="virtual seconds between two drawn frames")
    m.add_argument("--virtual-hours", type=float, default=8.0,
                   help="virtual time the script holds (it must outlast --minutes)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    return {"random": soak_random, "kills": soak_kills, "assets": soak_assets,
            "memory": soak_memory}[args.mode](args)


if __name__ == "__main__":
    sys.exit(main())
