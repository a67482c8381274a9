"""Cutting sprites out of a character composed on the design canvas.

A piece is a function that draws its part of the character in design coordinates (y up) and
the point where the game places the sprite's centre. The piece's picture is the window of the
design canvas around that point: drawing every piece of a character at its own position puts
the drawing back together. "auto" windows are the smallest window centred on the point that
holds the drawing; members of one texture-swapped slot share the largest of their windows.
"""

import functools
import math

from .pen import Pen

_BIG = (-500.0, -700.0, 2024, 2168)  # x0, y0, w, h of the canvas used to measure drawings


def extent(draw, center):
    """Half width and half height around center that hold everything draw paints."""
    x0, y0, w, h = _BIG
    pen = Pen(w, h, x0, y0, ss=1)
    draw(pen)
    bb = pen.img.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
    if bb is None:
        return 2, 2
    l, t, r, b = bb
    left, right = x0 + l, x0 + r
    top, bottom = y0 + h - t, y0 + h - b
    cx, cy = center
    return (max(cx - left, right - cx, 1), max(top - cy, cy - bottom, 1))


def window(center, draws, margin=3):
    hw, hh = 1, 1
    for d in draws:
        a, b = extent(d, center)
        hw, hh = max(hw, a), max(hh, b)
    return int(math.ceil(hw + margin)) * 2, int(math.ceil(hh + margin)) * 2


def cut(draw, center, size, ss=3):
    w, h = size
    pen = Pen(w, h, center[0] - w / 2, center[1] - h / 2, ss=ss)
    draw(pen)
    return pen.result()


# Sizes kept from earlier drawings that were redrawn smaller: the sprites' sizes are part of
# how the screens are laid out, so a redrawn picture keeps its window (and stays centred).
KEPT = {"makeUp_characterBody.png": (586, 460), "phase2_spaview_Dirty-Maskl.png": (324, 314),
        "makeup_lashes": (256, 102), "makeup_lips": (66, 50),
        "spa_lid_L": (94, 108), "spa_lid_R": (100, 102)}
KEPT.update({f"Phase4_EyeLesh{n}.png": s for n, s in enumerate(
    [(128, 42), (132, 62), (132, 46), (132, 62), (138, 50), (130, 62), (130, 44), (136, 62),
     (142, 54), (132, 62)], 1)})
KEPT.update({f"Phase4_Lips{n}.png": s for n, s in enumerate(
    [(34, 20), (36, 20), (26, 26), (26, 18), (32, 26), (34, 20), (36, 20), (26, 26), (26, 18),
     (32, 26)], 1)})


class Family:
    """Pieces that share one window size (the images of one texture-swapped slot); kept: a
    fixed size instead of the measured one."""

    def __init__(self, center, members, margin=3, kept=None):
        self.center = center
        self.members = members  # index -> draw function
        self.margin = margin
        self.kept = kept

    @functools.cached_property
    def size(self):
        if self.kept:
            return self.kept
        return window(self.center, list(self.members.values()), self.margin)

    def image(self, key, ss=3):
        return cut(self.members[key], self.center, self.size, ss)


def piece(draw, center, size=None, margin=3, ss=3):
    """One piece: cut with its own auto window unless size is given."""
    if size is None:
        size = window(center, [draw], margin)
    return cut(draw, center, size, ss)
