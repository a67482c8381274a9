#!/usr/bin/python3
"""Checks a headless play: its events.log holds the expected events in order, and its
screenshots are not blank.

  check_play.py --out DIR --expect FILE [--screenshots NAME ...]

The expectation file has one event per line, `KIND DETAIL` as in events.log without the time;
they must appear in this order (other events may come between); a word `*` matches any one
word. A line `never KIND [DETAIL]`
forbids any event of that kind (starting with that detail) anywhere in the log. `#` starts a
comment.
"""

import argparse
import os
import sys

from PIL import Image


def read_events(path):
    events = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            parts = line.split(" ", 1)
            if len(parts) != 2:
                sys.exit("%s:%d: not `T KIND DETAIL`: %r" % (path, number, line))
            events.append(parts[1])
    return events


def read_expectations(path):
    wanted, never = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            # Log lines may hold a `#`; everything else may carry a comment.
            line = line.strip() if line.lstrip().startswith("log ") else line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("never "):
                never.append(line[len("never "):])
            else:
                wanted.append(line)
    return wanted, never


def matches(event, expected):
    words, pattern = event.split(" "), expected.split(" ")
    return len(words) == len(pattern) and all(p in ("*", w) for w, p in zip(words, pattern))


def check_events(events, wanted, never):
    problems = []
    position = 0
    for expected in wanted:
        while position < len(events) and not matches(events[position], expected):
            position += 1
        if position == len(events):
            problems.append("missing, in this order: " + expected)
            break
        position += 1
    for forbidden in never:
        for event in events:
            if event == forbidden or event.startswith(forbidden + " "):
                problems.append("unwanted: " + event)
    return problems


def check_screenshot(path):
    if not os.path.exists(path):
        return "no screenshot " + path
    image = Image.open(path).convert("RGB")
    colours = image.getcolors(maxcolors=1 << 16)
    if colours is not None and len(colours) < 8:
        return "%s is blank (%d colours)" % (path, len(colours))
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--expect", required=True)
    parser.add_argument("--screenshots", nargs="*", default=[])
    args = parser.parse_args()

    events = read_events(os.path.join(args.out, "events.log"))
    wanted, never = read_expectations(args.expect)
    problems = check_events(events, wanted, never)
    for name in args.screenshots:
        problem = check_screenshot(os.path.join(args.out, name + ".png"))
        if problem:
            problems.append(problem)
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    if problems:
        print("events.log has %d events: %s" % (len(events), os.path.join(args.out, "events.log")),
              file=sys.stderr)
        sys.exit(1)
    print("ok: %d expected events in order, %d screenshots not blank"
          % (len(wanted), len(args.screenshots)))


if __name__ == "__main__":
    main()
