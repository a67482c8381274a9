#!/usr/bin/python3
"""Builds the whole asset directory from the manifest files in manifest/.

usage: assetgen.py --out DIR [--jobs N] [--only SUBSTRING]

Each manifest file has a generator module of the same stem:
  images.txt    -> images.generate(entry, out_path)
  sounds.txt    -> sounds.generate(entry, out_path)
  particles.txt -> particles.generate(entry, out_path)
  skeletons.txt -> skeletons.generate(entry, out_dir)   (writes .json, .atlas and page .png)
A generator writes into a private scratch folder; finished files are moved into DIR with
os.replace, so a reader never sees half a file. Output depends only on the manifest and the
code (no clock, fixed random seeds).
"""

import argparse
import importlib
import os
import shutil
import sys
import time
import traceback
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

from manifest import load_manifest, ManifestError  # noqa: E402

DIR_GENERATORS = {"skeletons"}  # these get a folder, not a file path
MANIFEST_DIR = os.path.join(HERE, "manifest")

_modules = {}


def _module(source):
    """The generator module for a manifest stem, or None when it does not exist yet."""
    if source not in _modules:
        try:
            _modules[source] = importlib.import_module(source)
        except ModuleNotFoundError as e:
            if e.name != source:
                raise
            _modules[source] = None
    return _modules[source]


def _move_into(scratch, out_dir):
    """Moves every file under scratch into out_dir (same relative path); returns their names."""
    names = []
    for root, _dirs, files in os.walk(scratch):
        for fn in files:
            src = os.path.join(root, fn)
            rel = os.path.relpath(src, scratch)
            dst = os.path.join(out_dir, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            os.replace(src, dst)
            names.append(rel.replace(os.sep, "/"))
    return names


def _run_one(task):
    entry, out_dir, scratch_root = task
    mod = _module(entry.source)
    if mod is None:
        return entry.name, None, None
    scratch = os.path.join(scratch_root, f"{os.getpid()}")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    try:
        if entry.source in DIR_GENERATORS:
            mod.generate(entry, scratch)
        else:
            path = os.path.join(scratch, entry.name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            mod.generate(entry, path)
        names = _move_into(scratch, out_dir)
        return entry.name, names, None
    except Exception:
        return entry.name, None, traceback.format_exc()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="asset directory to fill")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only", default=None, help="generate only names containing this text")
    ap.add_argument("--manifest", default=MANIFEST_DIR, help=argparse.SUPPRESS)
    args = ap.parse_args(argv)

    try:
        entries = load_manifest(args.manifest)
    except (ManifestError, OSError) as e:
        print(f"assetgen: {e}", file=sys.stderr)
        return 2
    if args.only:
        entries = [e for e in entries if args.only in e.name]

    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    scratch_root = os.path.join(out_dir, f".scratch-{os.getpid()}")
    shutil.rmtree(scratch_root, ignore_errors=True)
    os.makedirs(scratch_root)

    missing_modules = sorted({e.source for e in entries if _module(e.source) is None})
    for m in missing_modules:
        print(f"assetgen: warning: no generator module '{m}', skipping its entries",
              file=sys.stderr)

    start = time.monotonic()
    tasks = [(e, out_dir, scratch_root) for e in entries]
    failures = []
    generated = set()
    skipped = set()
    jobs = max(1, args.jobs)
    if jobs == 1:
        results = map(_run_one, tasks)
        pool = None
    else:
        pool = Pool(jobs)
        results = pool.imap_unordered(_run_one, tasks, chunksize=4)
    try:
        for name, names, err in results:
            if err:
                failures.append((name, err))
            elif names is None:
                skipped.add(name)
            else:
                generated.update(names)
    finally:
        if pool:
            pool.close()
            pool.join()
    shutil.rmtree(scratch_root, ignore_errors=True)

    # Full tracebacks for the first few failures, one line each for the rest.
    for i, (name, err) in enumerate(sorted(failures)):
        text = err if i < 3 else err.strip().splitlines()[-1] + "\n"
        print(f"assetgen: {name}: generator failed: {text}", end="", file=sys.stderr)
    failed = {name for name, _ in failures}
    expected = [e.name for e in entries if e.name not in skipped]
    missing = [n for n in expected
               if n not in failed and not os.path.isfile(os.path.join(out_dir, n))]
    for n in missing:
        print(f"assetgen: {n}: not written", file=sys.stderr)
    if failures or missing:
        print(f"assetgen: {len(failures)} failed, {len(missing)} not written", file=sys.stderr)
        return 1

    if not args.only:
        listing = sorted(generated | set(expected))
        tmp = os.path.join(out_dir, ".manifest-list.tmp")
        with open(tmp, "w", encoding="utf-8") as f:
            f.write("".join(n + "\n" for n in listing))
        os.replace(tmp, os.path.join(out_dir, ".manifest-list"))
    print(f"assetgen: {len(generated)} files in {time.monotonic() - start:.1f}s "
          f"({jobs} jobs, {len(skipped)} skipped)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
