"""Image generator: draws every picture listed in manifest/images.txt.

Drawing code lives in one module per screen; each registers the file names it draws:
  @draws("Phase1_candy%d.png")  fn(pen, entry, n)  draws on a pen of the manifest size
  @makes("makeUpHair%d.png")    fn(entry, n) -> Image  builds the picture itself
                                 (pieces cut out of a composed character)
A name no module claims still gets a labelled placeholder card of the right size.
"""

import importlib
import os
import re

from PIL import Image

from .pen import Pen

_RULES = []  # (compiled name regex, kind, function)
# An artist's picture dropped here under the game's file name replaces the drawing.
ART_DIR = os.environ.get("ASSETGEN_ART_DIR") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "art")
_MODULES = ("common", "nav", "water", "spa", "makeup", "dressup", "nails", "kitchen", "party")
_loaded = False


def _regex(pattern):
    return re.compile("^" + re.escape(pattern).replace("%d", "([0-9]+)") + "$")


def draws(*patterns):
    def deco(fn):
        for p in patterns:
            _RULES.append((_regex(p), "draw", fn))
        return fn
    return deco


def makes(*patterns):
    def deco(fn):
        for p in patterns:
            _RULES.append((_regex(p), "make", fn))
        return fn
    return deco


def _load():
    global _loaded
    if not _loaded:
        for m in _MODULES:
            importlib.import_module(f"{__name__}.{m}")
        _loaded = True


def find_rule(name):
    _load()
    for rx, kind, fn in _RULES:
        m = rx.match(name)
        if m:
            return kind, fn, [int(g) for g in m.groups()]
    return None, None, []


def size_of(entry):
    s = entry.attrs.get("size", "auto")
    if s == "auto":
        return None
    w, h = s.lower().split("x")
    return int(w), int(h)


def render(entry):
    """The picture for one manifest entry, as an RGBA image."""
    size = size_of(entry)
    art = os.path.join(ART_DIR, entry.name)
    if os.path.isfile(art):
        img = Image.open(art).convert("RGBA")
        if size is not None and img.size != size:
            raise ValueError(f"art/{entry.name} is {img.size[0]}x{img.size[1]}, "
                             f"the game needs {size[0]}x{size[1]}")
        return img
    kind, fn, nums = find_rule(entry.name)
    if kind == "make":
        img = fn(entry, *nums)
    else:
        if size is None:
            raise ValueError(f"{entry.name}: size=auto needs a drawing module")
        w, h = size
        pen = Pen(w, h, ss=2 if w * h > 250000 else 3)
        if kind == "draw":
            fn(pen, entry, *nums)
        else:
            from .common import placeholder
            placeholder(pen, entry)
        img = pen.result()
    if size is not None and img.size != size:
        raise ValueError(f"{entry.name}: drew {img.size}, manifest says {size}")
    return img


def save(img, out_path):
    img.save(out_path, format="PNG", optimize=True)


def generate(entry, out_path):
    save(render(entry), out_path)
