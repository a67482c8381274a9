#!/usr/bin/env python3
"""The asset folder as the browser build's two packages.

The first package holds only what the launch and the splash read, so that the page can start
the game as soon as it is in; the second holds the rest, fetched while the splash shows.

A package is a 4-byte little-endian length, that many bytes of a UTF-8 JSON index
[[name, size], ...] and the files' bytes one after another in the index's order. Hidden files
(the generator's own lists) stay out.

  pack_assets.py ASSET_DIR FIRST_OUT REST_OUT NAME...   (NAME: the first package's files)
"""
import json
import os
import struct
import sys


def write_package(path, folder, names):
    index = [[name, os.path.getsize(os.path.join(folder, name))] for name in names]
    header = json.dumps(index, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    scratch = path + ".part"
    with open(scratch, "wb") as out:
        out.write(struct.pack("<I", len(header)))
        out.write(header)
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                out.write(f.read())
    os.replace(scratch, path)  # a reader never sees half a package


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    folder, first_out, rest_out, first = argv[1], argv[2], argv[3], argv[4:]
    names = sorted(n for n in os.listdir(folder)
                   if not n.startswith(".") and os.path.isfile(os.path.join(folder, n)))
    missing = [n for n in first if n not in names]
    if missing:
        sys.exit("pack_assets: not in %s: %s" % (folder, ", ".join(missing)))
    write_package(first_out, folder, first)
    write_package(rest_out, folder, [n for n in names if n not in first])


if __name__ == "__main__":
    main(sys.argv)
