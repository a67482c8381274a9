#!/usr/bin/python3
"""What a newcomer meets on a fresh clone.

  edge --build DIR --assets DIR   building the player target (what scripts/play builds) runs the
                                  asset generator into the player's asset folder
  play --source DIR               scripts/play, copied into a clone without assets/ or build/,
                                  sets up, configures build/ and builds the player target (cmake
                                  and the set-up are stand-ins that record their calls);
                                  --build-only stops there, otherwise the player starts
  no-display --player P           without DISPLAY or Wayland the window player says so, exit 3
  no-assets --player P            a missing or empty asset folder is named in one line
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check_edge(args):
    commands = subprocess.run(["ninja", "-C", args.build, "-t", "commands", "vellamoor_player"],
                              capture_output=True, text=True, check=True).stdout.splitlines()
    generators = [c for c in commands if "assetgen.py" in c]
    if not generators:
        fail("building vellamoor_player does not run the asset generator")
    if not any("--out " + args.assets in c for c in generators):
        fail("the asset generator does not write %s: %s" % (args.assets, generators[0]))
    print("building vellamoor_player runs: " + generators[0])


STUB_CMAKE = """#!/bin/bash
echo "cmake $*" >> "$PLAY_LOG"
if [ "$1" = "--build" ]; then
  mkdir -p build/desktop
  printf '#!/bin/bash\\necho "player $*" >> "$PLAY_LOG"\\n' > build/desktop/vellamoor
  chmod +x build/desktop/vellamoor
fi
"""


def run_play(clone, log, *arguments):
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, PLAY_LOG=log, PATH=os.path.join(clone, "stub") + ":" + os.environ["PATH"])
    done = subprocess.run([os.path.join(clone, "scripts", "play")] + list(arguments), env=env,
                          cwd="/", capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail("scripts/play %s exited with %d: %s" % (" ".join(arguments), done.returncode,
                                                     done.stderr))
    with open(log) as f:
        # The job count is the machine's.
        return [re.sub(r" -j [0-9]+ ", " -j N ", line) for line in f.read().splitlines()]


def check_play(args):
    with tempfile.TemporaryDirectory(prefix="vellamoor-clone-") as clone:
        os.makedirs(os.path.join(clone, "scripts"))
        os.makedirs(os.path.join(clone, "stub"))
        shutil.copy2(os.path.join(args.source, "scripts", "play"), os.path.join(clone, "scripts"))
        with open(os.path.join(clone, "scripts", "setup"), "w") as f:
            f.write('echo "setup" >> "$PLAY_LOG"\n')
        cmake = os.path.join(clone, "stub", "cmake")
        with open(cmake, "w") as f:
            f.write(STUB_CMAKE)
        os.chmod(cmake, 0o755)
        log = os.path.join(clone, "calls.log")
        build = ["setup", "cmake -S . -B build -G Ninja",
                 "cmake --build build -j N --target vellamoor_player"]
        for fresh in ("assets", "build"):
            if os.path.exists(os.path.join(clone, fresh)):
                fail("the clone is not fresh: " + fresh)
        calls = run_play(clone, log, "--build-only")
        if calls != build:
            fail("scripts/play --build-only made these calls: %s" % calls)
        calls = run_play(clone, log, "--lang", "de")
        if calls != build + ["player --lang de"]:
            fail("scripts/play --lang de made these calls: %s" % calls)
    print("scripts/play: " + "; ".join(build))


def quiet_env(**changes):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    # No JVM: the checks happen before any host call matters.
    env["VELLAMOOR_HOST_JAR"] = "/nonexistent/vellamoor-host.jar"
    env.update(changes)
    return env


def check_no_display(args):
    with tempfile.TemporaryDirectory(prefix="vellamoor-data-") as data:
        done = subprocess.run([args.player, "--data-dir", data], env=quiet_env(),
                              capture_output=True, text=True, timeout=60)
    lines = [l for l in done.stderr.splitlines() if l.startswith("Player: no display")]
    if done.returncode != 3 or len(lines) != 1:
        fail("without a display: exit %d, stderr:\n%s" % (done.returncode, done.stderr))
    print(lines[0])


def check_no_assets(args):
    with tempfile.TemporaryDirectory(prefix="vellamoor-assets-") as root:
        script = os.path.join(root, "wait.txt")
        with open(script, "w") as f:
            f.write("wait 0.1\n")
        empty = os.path.join(root, "empty")
        os.makedirs(empty)
        for folder, state in ((empty, "is empty"), (os.path.join(root, "gone"), "is missing")):
            done = subprocess.run([args.player, "--headless", "--script", script,
                                   "--out", os.path.join(root, "out")],
                                  env=quiet_env(VELLAMOOR_ASSET_DIR=folder),
                                  capture_output=True, text=True, timeout=60)
            wanted = "the asset folder %s %s: make the assets with" % (folder, state)
            lines = [l for l in done.stderr.splitlines() if wanted in l]
            if len(lines) != 1:
                fail("no line saying \"%s\":\n%s" % (wanted, done.stderr))
            print(lines[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["edge", "play", "no-display", "no-assets"])
    parser.add_argument("--build")
    parser.add_argument("--assets")
    parser.add_argument("--source")
    parser.add_argument("--player")
    args = parser.parse_args()
    {"edge": check_edge, "play": check_play, "no-display": check_no_display,
     "no-assets": check_no_assets}[args.check](args)


if __name__ == "__main__":
    main()
