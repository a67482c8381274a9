"""The ten items of each makeup and dress-up category, drawn for any Face geometry.

Makeup and dress-up show the same girl at two sizes; drawing every item from the Face lets
item n look the same on both screens (lens 3 is violet with a heart in both).
"""

import math

from .girl import EYE_WHITE, HAIR, SKIN, eye_ball, face_mask, upper_lid
from .pen import OUTLINE, darker, lighter

# --- colours per item number (index 1..10) --------------------------------------------------
LENS = [None, (70, 140, 230), (70, 180, 90), (150, 90, 220), (240, 110, 170), (200, 140, 50),
        (130, 140, 160), (40, 170, 170), (220, 60, 70), (230, 190, 40), (255, 120, 60)]
LASH = [None, (40, 30, 40), (110, 60, 40), (40, 60, 140), (120, 50, 160), (30, 30, 30),
        (60, 40, 40), (230, 80, 150), (20, 140, 140), (20, 20, 20), (200, 150, 30)]
SHADOW = [None, (120, 170, 255), (200, 120, 230), (255, 140, 190), (120, 210, 160),
          (250, 180, 90), (180, 150, 120), (90, 200, 220), (240, 90, 120), (255, 210, 80),
          (160, 130, 255)]
BLUSH = [None, (255, 130, 150), (255, 160, 120), (240, 100, 140), (255, 120, 190),
         (250, 140, 100), (230, 110, 170), (255, 170, 170), (240, 90, 110), (255, 150, 210),
         (250, 120, 80)]
LIPS = [None, (220, 40, 70), (255, 110, 160), (255, 120, 90), (160, 60, 170), (250, 160, 130),
        (170, 30, 80), (210, 130, 120), (255, 130, 40), (230, 40, 160), (230, 180, 60)]
JEWEL = [None, (255, 200, 60), (200, 205, 220), (255, 110, 160), (90, 170, 255),
         (140, 220, 120), (250, 250, 245), (230, 60, 70), (180, 120, 240), (255, 150, 60),
         (60, 200, 200)]


def lens(pen, cx, cy, r, n, width=2):
    """Eye ball with coloured lens n."""
    c = LENS[n]
    pen.circle(cx, cy, r, c, OUTLINE, width)
    kind = (n - 1) % 5
    if kind == 1:  # rays
        for i in range(12):
            a = math.radians(i * 30)
            pen.line([(cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a)),
                      (cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a))],
                     lighter(c, 0.45), max(1, r * 0.08))
    elif kind == 3:  # ring
        pen.circle(cx, cy, r * 0.7, None, outline=lighter(c, 0.5), width=max(1, r * 0.12))
    elif kind == 4:
        pen.circle(cx, cy, r * 0.75, darker(c, 0.75), width=0)
    if n in (3, 8):
        pen.heart(cx, cy - r * 0.05, r * 0.5, (30, 20, 30), width=0)
    elif n in (4, 9):
        pen.star(cx, cy, r * 0.5, (30, 20, 30), width=0)
    else:
        pen.circle(cx, cy, r * 0.4, (30, 20, 30), width=0)
    pen.circle(cx - r * 0.32, cy + r * 0.32, r * 0.22, (255, 255, 255), width=0)
    pen.circle(cx + r * 0.25, cy - r * 0.25, r * 0.1, (255, 255, 255), width=0)


def lashes(pen, f, n):
    """Upper lids with lash style n over both eyes: lashes sweep up and out from the lid, the
    even styles add a liner wing at the outer corner (nothing hangs under the eye)."""
    erx, ery = f.eye_r
    count = [0, 3, 5, 4, 6, 7, 5, 4, 6, 8, 5][n]
    length = [0, 1.0, 1.2, 1.4, 1.1, 1.6, 0.9, 1.3, 1.5, 1.8, 1.2][n]
    for i, (x, y) in enumerate(f.eyes):
        side = -1 if i == 0 else 1
        upper_lid(pen, x, y, erx, ery, f, lashes=count, colour=LASH[n], length=length,
                  curl=0.25 * side)
        if n % 2 == 0:  # a liner wing flicked up at the outer corner
            ox, oy = x + side * erx * 0.9, y + ery * 0.3
            pen.poly([(ox + side * erx * 0.1, oy + ery * 0.15),
                      (ox + side * erx * 0.18, oy + ery * 0.95),
                      (ox - side * erx * 0.3, oy + ery * 0.35)], LASH[n], width=0)
        if n == 10:
            for k in range(4):
                pen.star(x - erx * 0.6 + k * erx * 0.4, y + ery * 1.6, f.w(4), (255, 230, 120),
                         width=0)


def bare_lid(pen, f, i):
    x, y = f.eyes[i]
    erx, ery = f.eye_r
    pen.arc(x, y, erx * 1.04, ery * 1.05, 12, 168, OUTLINE, f.w(4))


def eye_shadow(pen, f, n):
    erx, ery = f.eye_r
    c = SHADOW[n]
    for i, (x, y) in enumerate(f.eyes):
        side = -1 if i == 0 else 1
        lay = pen.layer()
        lay.ellipse(x, y + ery * 0.55, erx * 1.35, ery * 1.35, c + (210,), width=0)
        if n in (2, 7):  # winged
            lay.poly([(x + side * erx * 0.9, y + ery * 0.6), (x + side * erx * 1.8, y + ery * 1.2),
                      (x + side * erx * 1.2, y + ery * 1.3)], c + (210,), width=0)
        if n in (3, 8):  # two tones
            lay.ellipse(x, y + ery * 0.9, erx * 1.0, ery * 0.8, lighter(c, 0.5)[:3] + (230,),
                        width=0)
        hole = pen.layer()
        hole.ellipse(x, y - ery * 0.4, erx * 1.5, ery * 1.25, (0, 0, 0), width=0)
        lay.cut(hole)
        pen.merge(lay)
        if n in (4, 9, 10):  # glitter
            for k in range(5):
                pen.circle(x - erx + k * erx * 0.5, y + ery * (1.2 + 0.3 * (k % 2)), f.w(2.5),
                           (255, 255, 255), width=0)


def cheeks(f):
    (lx, ly), (rx, ry) = f.eyes
    erx, ery = f.eye_r
    my = f.mouth[1]
    y = my + (ly - my) * 0.38
    return (lx - erx * 0.25, y), (rx + erx * 0.25, y)


def blusher(pen, f, n):
    c = BLUSH[n]
    erx, ery = f.eye_r
    for x, y in cheeks(f):
        kind = (n - 1) % 5
        if kind == 0:
            pen.ellipse(x, y, erx * 0.85, ery * 0.6, c + (150,), width=0)
        elif kind == 1:
            pen.circle(x, y, ery * 0.75, c + (150,), width=0)
        elif kind == 2:
            pen.heart(x, y, ery * 0.8, c + (170,), width=0)
        elif kind == 3:
            pen.star(x, y, ery * 0.85, c + (170,), width=0)
        else:
            for k in (-1, 0, 1):
                pen.line([(x - erx * 0.45 + k * erx * 0.3, y - ery * 0.3),
                          (x - erx * 0.2 + k * erx * 0.3, y + ery * 0.3)], c + (200,),
                         f.w(4))
        if n > 5:
            pen.circle(x + erx * 0.3, y + ery * 0.25, f.w(2.5), (255, 255, 255, 200), width=0)


def lip_pair(pen, mx, my, w, up, low, c, width, lift=0.0, bow=1.0):
    """An upper lip with a cupid's bow over a fuller lower lip, parted by a thin line; lift
    raises the corners (a smile)."""
    edge = darker(c, 0.62)
    lo = lighter(c, 0.18)
    corner = my + lift
    pen.blob([(mx - w, corner), (mx - w * 0.5, my - low * 0.8), (mx, my - low),
              (mx + w * 0.5, my - low * 0.8), (mx + w, corner), (mx, my - low * 0.1)], lo,
             edge, width)
    pen.poly(pen.curve([(mx - w, corner), (mx - w * 0.55, my + up * 0.75),
                        (mx - w * 0.22, my + up), (mx, my + up * (1 - 0.35 * bow)),
                        (mx + w * 0.22, my + up), (mx + w * 0.55, my + up * 0.75),
                        (mx + w, corner)]) +
             pen.curve([(mx + w, corner), (mx + w * 0.4, my + lift * 0.3), (mx, my),
                        (mx - w * 0.4, my + lift * 0.3), (mx - w, corner)]), c, edge, width)
    pen.line(pen.curve([(mx - w * 0.92, corner), (mx - w * 0.4, my + lift * 0.3), (mx, my),
                        (mx + w * 0.4, my + lift * 0.3), (mx + w * 0.92, corner)]), edge,
             width * 0.8)
    pen.ellipse(mx - w * 0.3, my - low * 0.5, w * 0.2, low * 0.18, (255, 255, 255, 170),
                width=0)


def lips(pen, f, n):
    mx, my = f.mouth
    s = f.eye_r[0] / 34.0
    c = LIPS[n]
    lw = f.w(2)
    kind = (n - 1) % 5
    if kind == 0:  # full lips
        lip_pair(pen, mx, my, 24 * s, 9 * s, 10 * s, c, lw)
    elif kind == 1:  # smile
        lip_pair(pen, mx, my, 26 * s, 8 * s, 9 * s, c, lw, lift=5 * s)
    elif kind == 2:  # heart-shaped lips
        lip_pair(pen, mx, my, 15 * s, 10 * s, 11 * s, c, lw, bow=1.6)
    elif kind == 3:  # small pout
        lip_pair(pen, mx, my, 15 * s, 8 * s, 10 * s, c, lw, bow=1.3)
    else:  # open smile with teeth
        pen.pie(mx, my + 4 * s, 22 * s, 180, 360, c, darker(c, 0.62), lw)
        pen.pie(mx, my + 4 * s, 15 * s, 200, 340, (255, 255, 255), None, 0)
        pen.line([(mx - 22 * s, my + 4 * s), (mx + 22 * s, my + 4 * s)], darker(c, 0.62), lw)


def lobes(f):
    return [(ex, ey - f.ry * 0.15) for ex, ey in f.ears]


def earring(pen, x, y, n, s):
    c = JEWEL[n]
    kind = n
    if kind == 1:
        pen.circle(x, y - 4 * s, 6 * s, c, width=max(1, 2 * s))
    elif kind == 2:
        pen.circle(x, y - 18 * s, 16 * s, None, outline=c, width=5 * s)
    elif kind == 3:
        pen.line([(x, y), (x, y - 20 * s)], (255, 210, 80), 2 * s)
        pen.heart(x, y - 30 * s, 12 * s, c, width=max(1, 2 * s))
    elif kind == 4:
        pen.line([(x, y), (x, y - 16 * s)], (255, 210, 80), 2 * s)
        pen.blob([(x, y - 12 * s), (x + 9 * s, y - 28 * s), (x, y - 42 * s), (x - 9 * s, y - 28 * s)],
                 c, width=max(1, 2 * s))
    elif kind == 5:
        pen.line([(x, y), (x, y - 18 * s)], (255, 210, 80), 2 * s)
        pen.star(x, y - 30 * s, 14 * s, c, width=max(1, 2 * s))
    elif kind == 6:
        pen.circle(x, y - 8 * s, 9 * s, c, width=max(1, 2 * s))
        pen.circle(x - 3 * s, y - 5 * s, 3 * s, (255, 255, 255), width=0)
    elif kind == 7:  # cherries
        pen.line([(x, y), (x - 8 * s, y - 22 * s)], (90, 150, 60), 2 * s)
        pen.line([(x, y), (x + 8 * s, y - 22 * s)], (90, 150, 60), 2 * s)
        pen.circle(x - 8 * s, y - 28 * s, 8 * s, c, width=max(1, 2 * s))
        pen.circle(x + 8 * s, y - 28 * s, 8 * s, c, width=max(1, 2 * s))
    elif kind == 8:  # tassel
        pen.circle(x, y - 4 * s, 5 * s, (255, 210, 80), width=max(1, 2 * s))
        pen.poly([(x - 3 * s, y - 8 * s), (x + 3 * s, y - 8 * s), (x + 9 * s, y - 40 * s),
                  (x - 9 * s, y - 40 * s)], c, width=max(1, 2 * s))
    elif kind == 9:  # moon
        pen.line([(x, y), (x, y - 14 * s)], (255, 210, 80), 2 * s)
        pen.circle(x, y - 28 * s, 13 * s, c, width=max(1, 2 * s))
        pen.circle(x + 6 * s, y - 25 * s, 11 * s, SKIN, width=0)
    else:  # flower
        pen.line([(x, y), (x, y - 14 * s)], (255, 210, 80), 2 * s)
        pen.flower(x, y - 26 * s, 13 * s, c, width=max(1, 1.5 * s))


def earrings(pen, f, n):
    s = f.eye_r[0] / 34.0
    for x, y in lobes(f):
        earring(pen, x, y, n, s)


def necklace(pen, center, s, n):
    """Necklace n hanging round a neck whose front centre is `center`."""
    x, y = center
    c = JEWEL[n]
    pts = [(x + 44 * s * math.cos(math.radians(a)), y + 8 * s + 34 * s * math.sin(math.radians(a)))
           for a in range(190, 351, 8)]
    if n in (2, 6):  # pearls / beads
        for i, (px, py) in enumerate(pts[::2]):
            col = c if n == 6 else JEWEL[1 + i % 10]
            pen.circle(px, py, 5 * s, col, width=max(1, 1.5 * s))
    else:
        pen.line(pts, (255, 205, 60) if n != 9 else (40, 40, 60), max(1.5, 3 * s))
    py = y - 26 * s
    if n == 1:
        pen.heart(x, py - 6 * s, 12 * s, c, width=max(1, 2 * s))
    elif n == 3:
        pen.heart(x, py - 6 * s, 14 * s, c, width=max(1, 2 * s))
    elif n == 4:
        pen.blob([(x, py + 4 * s), (x + 10 * s, py - 8 * s), (x, py - 22 * s), (x - 10 * s, py - 8 * s)],
                 c, width=max(1, 2 * s))
    elif n == 5:
        pen.star(x, py - 8 * s, 14 * s, c, width=max(1, 2 * s))
    elif n == 7:
        pen.flower(x, py - 8 * s, 14 * s, c, width=max(1, 1.5 * s))
    elif n == 8:  # bow
        pen.poly([(x, py), (x - 16 * s, py + 8 * s), (x - 16 * s, py - 8 * s)], c,
                 width=max(1, 2 * s))
        pen.poly([(x, py), (x + 16 * s, py + 8 * s), (x + 16 * s, py - 8 * s)], c,
                 width=max(1, 2 * s))
        pen.circle(x, py, 4 * s, c, width=max(1, 2 * s))
    elif n == 9:  # choker with a gem
        pen.circle(x, y - 24 * s, 6 * s, c, width=max(1, 2 * s))
    elif n == 10:  # locket
        pen.circle(x, py - 6 * s, 11 * s, c, width=max(1, 2 * s))
        pen.heart(x, py - 6 * s, 5 * s, (255, 255, 255), width=0)
    elif n == 6:
        pen.circle(x, py - 2 * s, 8 * s, (255, 255, 255), width=max(1, 2 * s))


# --- hair ------------------------------------------------------------------------------------

HAIR_COLOURS = [None, (120, 70, 45), (250, 210, 110), (40, 35, 50), (210, 80, 50),
                (150, 95, 60), (255, 150, 200), (240, 200, 100), (150, 100, 200),
                (240, 140, 60), (95, 60, 40)]


def hair(pen, f, n):
    """Hair style n around the face f; only the fringe lies over the face."""
    c = HAIR_COLOURS[n]
    cx, cy, rx, ry = f.cx, f.cy, f.rx, f.ry
    lw = f.w(4)
    lay = pen.layer()
    top = cy + ry * 1.12
    length = {1: 1.45, 2: 0.2, 3: 0.55, 4: 0.3, 5: 0.9, 6: 0.25, 7: 0.35, 8: 1.45, 9: 0.1,
              10: 0.8}[n]
    bottom = cy - ry * length
    width = {5: 1.45, 8: 1.35, 3: 1.25}.get(n, 1.22)
    # the main mass around the head
    lay.blob([(cx, top), (cx + rx * 0.95, cy + ry * 0.85), (cx + rx * width, cy),
              (cx + rx * width * 0.98, bottom), (cx + rx * 0.7, bottom - ry * 0.06),
              (cx, cy), (cx - rx * 0.7, bottom - ry * 0.06), (cx - rx * width * 0.98, bottom),
              (cx - rx * width, cy), (cx - rx * 0.95, cy + ry * 0.85)], c, width=lw)
    if n == 5:  # curls
        for i in range(14):
            a = math.radians(i * 360 / 14)
            lay.circle(cx + rx * 1.2 * math.cos(a), cy + ry * 0.25 + ry * 1.0 * math.sin(a),
                       rx * 0.28, c, width=lw)
    # the face stays clear below the fringe
    brow = max(f.eyes[0][1], f.eyes[1][1]) + f.eye_r[1] * 2.6
    if n in (1, 10):  # side-swept fringe
        wave = [(cx + rx * t, brow + ry * 0.06 + ry * 0.14 * (t + 1)) for t in
                [1.0 - i / 20 * 2 for i in range(21)]]
    elif n == 9:  # short pixie fringe, cut into points
        wave = [(cx + rx * (1 - i / 12 * 2), brow + ry * (0.07 if i % 2 else 0.16))
                for i in range(13)]
    else:
        wave = [(cx + rx * (1 - i / 30 * 2), brow + ry * 0.08 + ry * 0.04 *
                 math.cos(i * math.pi / 5)) for i in range(31)]
    face = face_mask(pen, f)
    below = pen.layer()
    below.poly([(cx - rx * 2, cy - ry * 2), (cx + rx * 2, cy - ry * 2), (cx + rx * 2, wave[0][1])]
               + wave + [(cx - rx * 2, wave[-1][1])], (0, 0, 0), width=0)
    face.keep(below)
    lay.cut(face)
    edge = pen.layer()
    edge.line(wave, darker(c, 0.65), lw)
    edge.keep(face_mask(pen, f))
    lay.merge(edge)
    lay.arc(cx, cy + ry * 0.6, rx * 0.6, ry * 0.45, 60, 120, lighter(c, 0.35), f.w(6))  # shine
    pen.merge(lay)
    # extras outside the face
    if n == 2:  # pigtails
        for s in (-1, 1):
            px = cx + s * rx * 1.25
            pen.blob([(px, cy + ry * 0.55), (px + s * rx * 0.45, cy + ry * 0.1),
                      (px + s * rx * 0.3, cy - ry * 0.6), (px + s * rx * 0.05, cy - ry * 0.1)],
                     c, width=lw)
            pen.circle(px, cy + ry * 0.5, rx * 0.09, (255, 110, 160), width=lw * 0.6)
    elif n == 4:  # ponytail
        pen.blob([(cx + rx * 0.9, cy + ry * 0.85), (cx + rx * 1.55, cy + ry * 0.6),
                  (cx + rx * 1.6, cy - ry * 0.3), (cx + rx * 1.2, cy + ry * 0.2)], c, width=lw)
        pen.circle(cx + rx * 1.0, cy + ry * 0.82, rx * 0.1, (90, 170, 255), width=lw * 0.6)
    elif n == 6:  # bun
        pen.circle(cx, top + ry * 0.15, rx * 0.38, c, width=lw)
        pen.ellipse(cx, top - ry * 0.1, rx * 0.32, ry * 0.06, (255, 255, 255), width=lw * 0.6)
    elif n == 7:  # braids
        for s in (-1, 1):
            bx = cx + s * rx * 1.08
            for k in range(6):
                pen.ellipse(bx, cy - ry * 0.1 - k * ry * 0.2, rx * 0.14, ry * 0.12, c, width=lw)
            pen.circle(bx, cy - ry * 1.25, rx * 0.08, (255, 110, 160), width=lw * 0.6)
    elif n == 8:  # wavy ends
        for s in (-1, 1):
            for k in range(4):
                pen.circle(cx + s * rx * (1.05 + 0.12 * (k % 2)), bottom + ry * 0.1 + k * ry * 0.3,
                           rx * 0.2, c, width=0)


def head_for_thumb(pen, f):
    """A plain head, for item pictures."""
    from .girl import face_features, face_shape
    face_shape(pen, f)
    face_features(pen, f)
    for x, y in f.eyes:
        pen.ellipse(x, y, *f.eye_r, EYE_WHITE, OUTLINE, f.w(3))
        eye_ball(pen, x, y - f.eye_r[1] * 0.1, f.eye_r[1] * 0.75, width=f.w(2))
        upper_lid(pen, x, y, *f.eye_r, f)
