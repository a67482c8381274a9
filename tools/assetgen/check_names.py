#!/usr/bin/python3
"""Checks asset names against the manifest.

  check_names.py sources --root REPO [--ignore FILE]
      Every string literal in the game's C++ sources (Classes/, jni/) that names an asset
      file (.png .jpg .mp3 .ogg .wav .plist .json .atlas) must be in the manifest. A literal
      with a printf pattern such as "Phase1_candy%d.png" matches when the manifest has that
      pattern or a name it can produce. Names written at run time are listed in the ignore
      file (one per line, # comments).
  check_names.py generated --assets DIR [--max-mb 60]
      Every manifest name exists in DIR, all pictures of one slot= (a sprite whose picture
      is swapped; "%d" in the slot stands for the entry's number) have one size, and DIR
      stays within the size budget.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from manifest import ManifestError, load_manifest  # noqa: E402

ASSET_EXTS = (".png", ".jpg", ".mp3", ".ogg", ".wav", ".plist", ".json", ".atlas")
SOURCE_EXTS = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl")
SOURCE_DIRS = ("Classes", "jni")
BUILT_IN_IGNORES = {"ImagePhoto%d.png"}  # the nail screen writes these at run time
_PRINTF = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(d|i|u|s)")


def string_literals(text):
    """(line, value) of every string literal in C++ text; comments and character literals are
    skipped, adjacent literals are joined as the compiler does."""
    out = []
    i, n, line = 0, len(text), 1
    pending = None  # (line, value) of a literal that the next one may continue
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"' or (c == "R" and text.startswith('R"', i)):
            start_line = line
            if c == "R":
                m = re.match(r'R"([^(\s]*)\(', text[i:])
                if not m:
                    i += 1
                    continue
                end = ")" + m.group(1) + '"'
                j = text.find(end, i + m.end())
                j = n if j < 0 else j
                value = text[i + m.end():j]
                line += text.count("\n", i, j)
                i = j + len(end)
            else:
                j, buf = i + 1, []
                while j < n and text[j] != '"' and text[j] != "\n":
                    if text[j] == "\\" and j + 1 < n:
                        buf.append(text[j:j + 2])
                        j += 2
                    else:
                        buf.append(text[j])
                        j += 1
                value = _unescape("".join(buf))
                i = j + 1
            if pending is not None:
                pending = (pending[0], pending[1] + value)
            else:
                pending = (start_line, value)
            # keep joining while only whitespace follows
            k = i
            while k < n and text[k] in " \t\r\n":
                k += 1
            if k >= n or not (text[k] == '"' or text.startswith('R"', k)):
                out.append(pending)
                pending = None
        else:
            if (c.isalnum() or c == "_") and text.startswith('"', i + 1) and c in "uUL8":
                i += 1  # encoding prefix such as u8"..."
                continue
            i += 1
    return out


def _unescape(s):
    simple = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
    return re.sub(r"\\(.)", lambda m: simple.get(m.group(1), m.group(1)), s)


def asset_literals(root):
    """(path, line, literal) for asset-looking literals in the game's sources."""
    found = []
    for d in SOURCE_DIRS:
        base = os.path.join(root, d)
        if not os.path.isdir(base):
            continue
        for dirpath, _dirs, files in os.walk(base):
            for fn in sorted(files):
                if not fn.endswith(SOURCE_EXTS):
                    continue
                path = os.path.join(dirpath, fn)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line, value in string_literals(text):
                    if value.lower().endswith(ASSET_EXTS):
                        found.append((os.path.relpath(path, root), line, value))
    return found


def read_ignores(path):
    names = set(BUILT_IN_IGNORES)
    if path and os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            for raw in f:
                s = raw.strip()
                if s and not s.startswith("#"):
                    names.add(s)
    return names


class Names:
    def __init__(self, entries):
        self.names = {e.name for e in entries}
        # A skeleton entry also writes its atlas and page beside the JSON.
        for e in entries:
            if e.source == "skeletons" and e.name.endswith(".json"):
                stem = e.name[: -len(".json")]
                self.names.update({stem + ".atlas", stem + ".png"})
        self.patterns = {e.pattern for e in entries if e.pattern}

    def knows(self, literal):
        if literal in self.names or literal in self.patterns:
            return True
        if not _PRINTF.search(literal):
            return False
        rx = re.compile("^" + _PRINTF.sub(lambda m: "\0" + m.group(1), re.escape(literal))
                        .replace("\0d", "[0-9]+").replace("\0i", "[0-9]+")
                        .replace("\0u", "[0-9]+").replace("\0s", ".*") + "$")
        return any(rx.match(n) for n in self.names)


def check_sources(root, manifest_dir, ignore_file):
    names = Names(load_manifest(manifest_dir))
    ignores = read_ignores(ignore_file)
    missing = [(p, line, v) for p, line, v in asset_literals(root)
               if v not in ignores and not names.knows(v)]
    for p, line, v in missing:
        print(f"{p}:{line}: \"{v}\" is not in the asset manifest")
    if missing:
        print(f"{len(missing)} asset name(s) missing from tools/assetgen/manifest/")
        return 1
    return 0


def check_generated(assets, manifest_dir, max_mb):
    entries = load_manifest(manifest_dir)
    missing = [e.name for e in entries if not os.path.isfile(os.path.join(assets, e.name))]
    for n in missing:
        print(f"{assets}: \"{n}\" was not generated")
    bad_slots = check_slots(assets, [e for e in entries if e.name not in missing])
    total = 0
    for dirpath, _dirs, files in os.walk(assets):
        for fn in files:
            total += os.path.getsize(os.path.join(dirpath, fn))
    mb = total / (1024 * 1024)
    print(f"{len(entries)} manifest names, {mb:.1f} MB in {assets}")
    if mb > max_mb:
        print(f"asset directory is {mb:.1f} MB, over the budget of {max_mb} MB")
    return 1 if missing or bad_slots or mb > max_mb else 0


def check_slots(assets, entries):
    """Names the slots whose pictures differ in size; returns how many."""
    from PIL import Image
    slots = {}
    for e in entries:
        slot = e.attrs.get("slot")
        if slot:
            slot = slot.replace("%d", str(e.index)) if e.index is not None else slot
            with Image.open(os.path.join(assets, e.name)) as im:
                slots.setdefault(slot, []).append((e.name, im.size))
    bad = 0
    for slot, members in sorted(slots.items()):
        first = members[0][1]
        odd = [f"{n} {w}x{h}" for n, (w, h) in members if (w, h) != first]
        if odd:
            bad += 1
            print(f"slot {slot}: {members[0][0]} is {first[0]}x{first[1]}, but " +
                  ", ".join(odd))
    return bad


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest"))
    sub = ap.add_subparsers(dest="cmd", required=True)
    s = sub.add_parser("sources")
    s.add_argument("--root", required=True)
    s.add_argument("--ignore", default=None)
    g = sub.add_parser("generated")
    g.add_argument("--assets", required=True)
    g.add_argument("--max-mb", type=float, default=60.0)
    args = ap.parse_args(argv)
    try:
        if args.cmd == "sources":
            return check_sources(args.root, args.manifest, args.ignore)
        return check_generated(args.assets, args.manifest, args.max_mb)
    except ManifestError as e:
        print(f"manifest: {e}")
        return 2


if __name__ == "__main__":
    sys.exit(main())
