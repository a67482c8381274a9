#!/usr/bin/python3
"""Plays a script in the headless runner and checks the play (check_play.py): the runner must
exit with 0, the events must come in the expected order and every screenshot the script takes
must not be blank.

  run_play.py --player PATH --script FILE --expect FILE --out DIR [--env NAME=VALUE ...]
              [runner options ...]
"""

import argparse
import os
import shutil
import subprocess
import sys

import check_play


def screenshot_names(script):
    names = []
    with open(script, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[0] == "screenshot":
                names.append(words[1])
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--expect", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the runner")
    args, runner_options = parser.parse_known_args()
    env = dict(os.environ)
    for setting in args.env:
        name, _, value = setting.partition("=")
        env[name] = value

    shutil.rmtree(args.out, ignore_errors=True)
    command = [args.player, "--headless", "--script", args.script, "--out", args.out]
    status = subprocess.run(command + runner_options, env=env).returncode
    if status != 0:
        sys.exit("FAIL: %s exited with %d" % (" ".join(command + runner_options), status))
    sys.argv = [sys.argv[0], "--out", args.out, "--expect", args.expect,
                "--screenshots"] + screenshot_names(args.script)
    check_play.main()


if __name__ == "__main__":
    main()
