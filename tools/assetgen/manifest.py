"""Reads the asset manifest files (tools/assetgen/manifest/*.txt).

One entry per line: NAME [@ RANGE] [| key=value key="value with spaces" ...]
NAME may contain spaces; it ends at " @ ", " | " or the end of the line.
RANGE is "A-B" (inclusive) and expands a %d pattern into one entry per index.
Lines starting with # are comments; blank lines are ignored.
"""

import os
import shlex
from dataclasses import dataclass, field


class ManifestError(Exception):
    pass


@dataclass(frozen=True)
class Entry:
    name: str                 # the exact file name the game loads
    pattern: str | None       # the %d pattern it came from, or None
    index: int | None         # the index within the range, or None
    attrs: dict = field(default_factory=dict, hash=False, compare=False)
    source: str = ""          # manifest file stem: "images", "sounds", ...


def _split_line(line, where):
    attrs = {}
    bar = line.find(" | ")
    if bar >= 0:
        attr_text = line[bar + 3:]
        line = line[:bar]
        try:
            tokens = shlex.split(attr_text, posix=True)
        except ValueError as e:
            raise ManifestError(f"{where}: bad attributes: {e}")
        for tok in tokens:
            if "=" not in tok:
                raise ManifestError(f"{where}: attribute without '=': {tok!r}")
            k, v = tok.split("=", 1)
            attrs[k] = v
    rng = None
    at = line.find(" @ ")
    if at >= 0:
        rng = line[at + 3:].strip()
        line = line[:at]
    return line.strip(), rng, attrs


def _parse_range(text, where):
    try:
        a, b = text.split("-", 1)
        lo, hi = int(a), int(b)
    except ValueError:
        raise ManifestError(f"{where}: bad range {text!r}")
    if hi < lo:
        raise ManifestError(f"{where}: empty range {text!r}")
    return lo, hi


def parse_manifest_text(text, source, filename="<text>"):
    entries = []
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip("\r\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{filename}:{lineno}"
        name, rng, attrs = _split_line(line, where)
        if not name:
            raise ManifestError(f"{where}: empty name")
        if rng is None:
            if "%d" in name:
                raise ManifestError(f"{where}: pattern {name!r} needs '@ RANGE'")
            entries.append(Entry(name, None, None, attrs, source))
            continue
        if name.count("%d") != 1:
            raise ManifestError(f"{where}: range given but name {name!r} has no single %d")
        lo, hi = _parse_range(rng, where)
        for i in range(lo, hi + 1):
            entries.append(Entry(name.replace("%d", str(i)), name, i, dict(attrs), source))
    return entries


def load_manifest(directory):
    """All entries of every *.txt in directory, files in name order; duplicate names are an error."""
    entries = []
    seen = {}
    for fn in sorted(os.listdir(directory)):
        if not fn.endswith(".txt"):
            continue
        path = os.path.join(directory, fn)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for e in parse_manifest_text(text, fn[:-4], path):
            if e.name in seen:
                raise ManifestError(f"duplicate asset name {e.name!r} in {fn} and {seen[e.name]}")
            seen[e.name] = fn
            entries.append(e)
    return entries
