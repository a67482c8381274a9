"""Nail art: the big hand with its five nails, nail shapes, the big finger, stamps, nail-art
tops, stickers and the panel pictures of both screens."""

import math

from PIL import Image

from . import draws, makes
from .common import WHITE, close_x
from .compose import Family, piece
from .pen import OUTLINE, Pen, darker, lighter

HAND = (369, 224)
NAILS = {1: (433, 682), 2: (347, 703), 3: (272, 688), 4: (187, 588), 5: (555, 485)}
NAIL_SCALE = {1: 0.22, 2: 0.22, 3: 0.22, 4: 0.2, 5: 0.22}
NAIL_TURN = {1: 5, 2: 0, 3: 0, 4: -8, 5: 30}
SKINS = {1: (255, 219, 192), 2: (250, 235, 220), 3: (225, 170, 130), 4: (165, 112, 80)}
BIG_NAIL = (325, 467)
NAIL_W, NAIL_H = 150, 220
NAIL_PINK = (255, 205, 210)
POLISH = {1: (229, 117, 25), 2: (230, 25, 191), 3: (24, 149, 229), 4: (25, 230, 183),
          5: (214, 234, 61), 6: (112, 230, 25), 7: (1, 71, 255), 8: (230, 25, 72),
          9: (10, 207, 245), 10: (230, 57, 25)}
SHAPE_NAMES = {1: "round", 2: "square", 3: "almond", 4: "pointed", 5: "ballerina"}


def nail_outline(cx, cy, w, h, shape):
    """Points of nail shape 1..5 with its centre at (cx, cy), tip up."""
    pts = []
    base = cy - h / 2 + w * 0.35
    for i in range(21):  # rounded cuticle end
        a = math.radians(180 + 180 * i / 20)
        pts.append((cx + w / 2 * math.cos(a), base + w * 0.35 * math.sin(a)))
    top = cy + h / 2
    if shape == 1:
        side = top - w * 0.5
        pts += [(cx + w / 2, side)] + [(cx + w / 2 * math.cos(math.radians(a)),
                                        side + w * 0.5 * math.sin(math.radians(a)))
                                       for a in range(0, 181, 10)]
    elif shape == 2:
        pts += [(cx + w / 2, top - 14), (cx + w / 2 - 14, top), (cx - w / 2 + 14, top),
                (cx - w / 2, top - 14)]
    elif shape == 3:
        side = top - w * 0.8
        pts += [(cx + w / 2, side), (cx + w * 0.38, side + w * 0.5), (cx + w * 0.15, top - 6),
                (cx, top), (cx - w * 0.15, top - 6), (cx - w * 0.38, side + w * 0.5)]
    elif shape == 4:
        side = top - w * 1.1
        pts += [(cx + w / 2, side), (cx + w * 0.25, side + w * 0.65), (cx, top),
                (cx - w * 0.25, side + w * 0.65)]
    else:
        side = top - w * 0.7
        pts += [(cx + w / 2, side), (cx + w * 0.3, top), (cx - w * 0.3, top)]
    pts.append((cx - w / 2, side if shape != 2 else top - 14))
    return pts


def big_nail(pen, shape, cx=BIG_NAIL[0], cy=BIG_NAIL[1], fill=NAIL_PINK):
    pen.poly(nail_outline(cx, cy, NAIL_W, NAIL_H, shape), fill, width=4)
    pen.ellipse(cx - NAIL_W * 0.18, cy + 10, 14, 60, (255, 255, 255, 130), width=0)
    pen.arc(cx, cy - NAIL_H / 2 + NAIL_W * 0.35, NAIL_W * 0.36, NAIL_W * 0.22, 200, 340,
            (255, 235, 235), 5)


def nail_mask(pen, shape, cx=BIG_NAIL[0], cy=BIG_NAIL[1]):
    m = pen.layer()
    m.poly(nail_outline(cx, cy, NAIL_W, NAIL_H, shape), (0, 0, 0), width=0)
    return m


@draws("bigNail%d.png")
def big_nail_image(pen, e, n):
    pen.x0, pen.y0 = BIG_NAIL[0] - pen.w / 2, BIG_NAIL[1] - pen.h / 2
    big_nail(pen, n)


# --- the big hand ----------------------------------------------------------------------------

def finger_axis(k):
    """(tip point, unit direction towards the tip) of finger k, from its nail."""
    x, y = NAILS[k]
    a = math.radians(NAIL_TURN[k])
    return (x, y), (math.sin(a), math.cos(a))


def draw_hand(pen, colour):
    lw = 4
    shade = darker(colour, 0.85)
    out = pen.layer()
    skin = pen.layer()
    bases = {1: 420, 2: 430, 3: 420, 4: 380, 5: 250}
    for k in range(1, 6):
        (x, y), (dx, dy) = finger_axis(k)
        r = 34 if k != 5 else 40
        tip = (x + dx * 18, y + dy * 18)
        t = (bases[k] - y) / dy if k != 5 else -1.0
        if k == 5:
            base = (x - 160, y - 230)
        else:
            base = (x + dx * t, bases[k])
        for lay, extra, c in ((out, lw, OUTLINE), (skin, 0, colour)):
            lay.line([base, tip], c, 2 * (r + extra))
    for lay, extra, c in ((out, lw, OUTLINE), (skin, 0, colour)):
        lay.rect(150 - extra, -300, 480 + extra, 470 + extra, c, width=0, r=90)
    pen.merge(out)
    pen.merge(skin)
    for k in (1, 2, 3, 4):  # knuckle creases
        (x, y), (dx, dy) = finger_axis(k)
        for d in (150, 240):
            cx, cy = x - dx * d, y - dy * d
            pen.arc(cx, cy, 16, 6, 200, 340, shade, 3)
    pen.arc(400, 330, 60, 40, 120, 200, shade, 3)


HANDS = Family(HAND, {k: (lambda p, k=k: draw_hand(p, SKINS[k])) for k in SKINS})


@makes("big_hand_%d.png")
def hand_piece(e, n):
    return HANDS.image(n, ss=2)


_NAIL_CACHE = {}


def small_nail(shape, k):
    """Nail shape `shape` as it sits on finger k of the big hand: the big nail scaled and
    turned the way the game places decorated nails."""
    big = Pen(180, 250, ss=3)
    big_nail(big, shape, 90, 125)
    s = NAIL_SCALE[k]
    im = big.img.resize((max(1, round(big.img.width * s)), max(1, round(big.img.height * s))),
                        Image.BOX)
    im = im.rotate(-NAIL_TURN[k], resample=Image.BICUBIC, expand=True)
    return im.resize((max(1, round(im.width / 3)), max(1, round(im.height / 3))), Image.BOX)


@makes("nailShap1_fingar%d.png", "nailShap2_fingar%d.png", "nailShap3_fingar%d.png",
       "nailShap4_fingar%d.png", "nailShap5_fingar%d.png")
def hand_nail(e, k):
    shape = int(e.name[len("nailShap")])
    return small_nail(shape, k)


# --- the big finger ------------------------------------------------------------------------

def draw_finger(pen):
    x = BIG_NAIL[0] + 2
    pen.line([(x, -80), (x, 500)], OUTLINE, 2 * 104)
    pen.line([(x, -80), (x, 500)], SKINS[1], 2 * 100)
    for y in (150, 60):
        pen.arc(x, y, 50, 12, 200, 340, darker(SKINS[1], 0.85), 4)


@makes("bigFinger.png")
def finger_piece(e):
    return piece(draw_finger, (327, 257))


# --- motifs for stamps, stickers and thumbnails ---------------------------------------------

MOTIF_COLOURS = [None, (255, 90, 140), (255, 200, 50), (250, 130, 190), (140, 110, 240),
                 (90, 180, 255), (230, 50, 60), (255, 220, 80), (255, 210, 60), (150, 100, 80),
                 (250, 190, 40)]


def motif(pen, n, cx, cy, r, width=3):
    c = MOTIF_COLOURS[n]
    if n == 1:
        pen.heart(cx, cy, r, c, width=width)
    elif n == 2:
        pen.star(cx, cy, r, c, width=width)
    elif n == 3:
        pen.flower(cx, cy, r, c, width=width)
    elif n == 4:  # butterfly
        for d in (-1, 1):
            pen.ellipse(cx + d * r * 0.45, cy + r * 0.25, r * 0.45, r * 0.5, c, width=width)
            pen.ellipse(cx + d * r * 0.4, cy - r * 0.4, r * 0.32, r * 0.35, lighter(c, 0.3),
                        width=width)
        pen.rect(cx - r * 0.08, cy - r * 0.7, cx + r * 0.08, cy + r * 0.7, OUTLINE, width=0)
    elif n == 5:  # rainbow
        for i, col in enumerate([(240, 70, 70), (250, 170, 60), (250, 230, 80), (100, 200, 100),
                                 (90, 160, 250)]):
            pen.arc(cx, cy - r * 0.4, r * (1 - i * 0.16), r * (1 - i * 0.16), 0, 180, col,
                    r * 0.16)
    elif n == 6:  # cherries
        pen.line([(cx - r * 0.4, cy - r * 0.3), (cx + r * 0.1, cy + r * 0.7)], (80, 150, 60),
                 width)
        pen.line([(cx + r * 0.4, cy - r * 0.3), (cx + r * 0.1, cy + r * 0.7)], (80, 150, 60),
                 width)
        pen.circle(cx - r * 0.4, cy - r * 0.45, r * 0.38, c, width=width)
        pen.circle(cx + r * 0.4, cy - r * 0.45, r * 0.38, c, width=width)
    elif n == 7:  # moon
        lay = pen.layer()
        lay.circle(cx, cy, r * 0.9, c, width=0)
        hole = pen.layer()
        hole.circle(cx + r * 0.45, cy + r * 0.25, r * 0.75, (0, 0, 0), width=0)
        lay.cut(hole)
        pen.merge(lay)
    elif n == 8:  # smiley
        pen.circle(cx, cy, r * 0.9, c, width=width)
        pen.circle(cx - r * 0.3, cy + r * 0.2, r * 0.1, OUTLINE, width=0)
        pen.circle(cx + r * 0.3, cy + r * 0.2, r * 0.1, OUTLINE, width=0)
        pen.arc(cx, cy - r * 0.05, r * 0.45, r * 0.4, 200, 340, OUTLINE, width)
    elif n == 9:  # paw
        pen.ellipse(cx, cy - r * 0.3, r * 0.45, r * 0.38, c, width=width)
        for dx, dy in ((-0.55, 0.25), (-0.2, 0.55), (0.2, 0.55), (0.55, 0.25)):
            pen.circle(cx + dx * r, cy + dy * r, r * 0.2, c, width=width)
    else:  # crown
        pen.poly([(cx - r * 0.8, cy - r * 0.5), (cx - r * 0.8, cy + r * 0.4), (cx - r * 0.4, cy),
                  (cx, cy + r * 0.6), (cx + r * 0.4, cy), (cx + r * 0.8, cy + r * 0.4),
                  (cx + r * 0.8, cy - r * 0.5)], c, width=width)
        pen.circle(cx, cy - r * 0.15, r * 0.12, (255, 90, 140), width=0)


@draws("Nail-Stamp-%d_Use.png")
def stamp(pen, e, n):
    motif(pen, n, 55, 55, 42, width=0)  # a stamp print: flat colour, no outline


@draws("Sticker Use_%d.png")
def sticker(pen, e, n):
    pen.circle(40, 40, 37, WHITE, outline=(200, 200, 210), width=2)
    motif(pen, (n + 4) % 10 + 1, 40, 40, 28)


@draws("close.png")
def close_button(pen, e):
    close_x(pen, 15, 15, 12)


def tip(pen, shape, n):
    """Nail-art top n over the tip of nail shape `shape`, in design coordinates."""
    cx, cy = BIG_NAIL
    lay = pen.layer()
    top = cy + NAIL_H / 2
    c = MOTIF_COLOURS[n]
    if n == 1:  # french tip
        lay.rect(cx - 90, top - 70, cx + 90, top + 10, WHITE, width=0)
    elif n == 2:  # glitter tip
        lay.rect(cx - 90, top - 90, cx + 90, top + 10, (255, 215, 90), width=0)
        for i in range(30):
            lay.circle(cx - 70 + (i * 37) % 140, top - 80 + (i * 23) % 80, 3, WHITE, width=0)
    elif n == 3:  # stripes
        for i in range(4):
            lay.rect(cx - 90, top - 30 - i * 30, cx + 90, top - 18 - i * 30,
                     [(240, 80, 120), WHITE][i % 2], width=0)
    elif n == 4:  # polka dots
        lay.rect(cx - 90, top - 100, cx + 90, top + 10, (140, 110, 240), width=0)
        for i in range(9):
            lay.circle(cx - 50 + (i % 3) * 50, top - 80 + (i // 3) * 28, 8, WHITE, width=0)
    elif n == 5:  # rainbow tip
        for i, col in enumerate([(240, 70, 70), (250, 170, 60), (250, 230, 80), (100, 200, 100),
                                 (90, 160, 250)]):
            lay.rect(cx - 90, top - 20 - i * 20, cx + 90, top - i * 20, col, width=0)
    elif n == 6:  # hearts row
        lay.rect(cx - 90, top - 60, cx + 90, top + 10, (255, 230, 240), width=0)
        for dx in (-40, 0, 40):
            lay.heart(cx + dx, top - 30, 18, (240, 60, 90), width=2)
    elif n == 7:  # zigzag
        pts = [(cx - 90, top - 60)] + [(cx - 90 + i * 20, top - 60 - 20 * (i % 2))
                                       for i in range(10)] + [(cx + 90, top + 10),
                                                              (cx - 90, top + 10)]
        lay.poly(pts, (90, 200, 220), width=0)
    elif n == 8:  # flowers
        lay.rect(cx - 90, top - 70, cx + 90, top + 10, (200, 240, 200), width=0)
        for dx in (-45, 0, 45):
            lay.flower(cx + dx, top - 35, 20, (255, 120, 170), width=2)
    elif n == 9:  # gold line and stars
        lay.rect(cx - 90, top - 50, cx + 90, top + 10, (60, 50, 90), width=0)
        for dx in (-40, 0, 40):
            lay.star(cx + dx, top - 25, 14, (255, 215, 90), width=0)
    else:  # two-tone
        lay.rect(cx - 90, top - 110, cx + 90, top + 10, c, width=0)
        lay.rect(cx - 90, top - 50, cx + 90, top + 10, lighter(c, 0.5), width=0)
    lay.keep(nail_mask(pen, shape))
    pen.merge(lay)
    # the nail's own outline stays visible over the top
    pen.line([p for p in nail_outline(cx, cy, NAIL_W, NAIL_H, shape) if p[1] > top - 120],
             OUTLINE, 4)
    if n in (2, 4, 9):  # a gem that sits on the nail
        pen.blob([(cx, top - 88), (cx + 14, top - 106), (cx, top - 124), (cx - 14, top - 106)],
                 (150, 220, 255), width=3)


@makes("1Nail tap %d_Use.png", "2Nail tap %d_Use.png", "3Nail tap %d_Use.png",
       "4Nail tap %d_Use.png", "5Nail tap %d_Use.png")
def top_piece(e, n):
    shape = int(e.attrs["shape"])
    return piece(lambda p: tip(p, shape, n), (321, 609), size=(180, 320))


# --- backgrounds, panels, buttons ----------------------------------------------------------

BG_COLOURS = {1: (255, 205, 225), 2: (200, 225, 255), 3: (225, 205, 255), 4: (205, 240, 210),
              5: (255, 240, 190)}


def salon(pen, n):
    c = BG_COLOURS[n]
    pen.rect(pen.x0, pen.y0, pen.x0 + pen.w, pen.y0 + pen.h, c, width=0)
    step = 96
    for y in range(0, 768 + step, step):
        for x in range(0, 1024 + step, step):
            ox = (y // step) % 2 * step / 2
            if n == 1:
                pen.rect(x, 0, x + 24, 768, lighter(c, 0.4), width=0)
            elif n == 2:
                pen.circle(x + ox, y, 14, lighter(c, 0.5), width=0)
            elif n == 3:
                pen.star(x + ox, y, 16, lighter(c, 0.5), width=0)
            elif n == 4:
                pen.heart(x + ox, y, 14, lighter(c, 0.5), width=0)
            else:
                pen.flower(x + ox, y, 16, lighter(c, 0.5), centre=lighter(c, 0.2), width=0)
    pen.rect(0, 0, 1024, 90, darker(c, 0.85), width=4)


@draws("NailArtBg_%d.png")
def background(pen, e, n):
    salon(pen, n)


@draws("thumb_Background%d.png")
def background_thumb(pen, e, n):
    big = Pen(1024, 768, ss=0.25)
    salon(big, n)
    pen.rect(6, 6, 84, 84, WHITE, width=3, r=14)
    pen.paste(big.img.resize((210, 210)), 45, 45)
    pen.rect(6, 6, 84, 84, None, outline=OUTLINE, width=3, r=14)


def hand_icon(pen, cx, cy, s, colour):
    for k, (dx, h) in enumerate(((-0.45, 0.55), (-0.15, 0.7), (0.15, 0.72), (0.45, 0.6))):
        pen.line([(cx + dx * s, cy), (cx + dx * s, cy + h * s)], OUTLINE, 0.34 * s)
        pen.line([(cx + dx * s, cy), (cx + dx * s, cy + h * s)], colour, 0.26 * s)
    pen.line([(cx + 0.5 * s, cy - 0.2 * s), (cx + 0.85 * s, cy + 0.25 * s)], OUTLINE, 0.34 * s)
    pen.line([(cx + 0.5 * s, cy - 0.2 * s), (cx + 0.85 * s, cy + 0.25 * s)], colour, 0.26 * s)
    pen.rect(cx - 0.6 * s, cy - 0.7 * s, cx + 0.6 * s, cy + 0.15 * s, colour, width=3,
             r=0.3 * s)


@draws("thumb_handColor%d.png")
def hand_colour_thumb(pen, e, n):
    pen.rect(6, 6, 84, 84, (255, 248, 240), width=3, r=14)
    hand_icon(pen, 45, 40, 36, SKINS[n])


@draws("thumb_nailShap%d.png")
def shape_thumb(pen, e, n):
    pen.rect(6, 6, 84, 84, (255, 240, 248), width=3, r=14)
    big = Pen(180, 250, ss=1)
    big_nail(big, n, 90, 125)
    im = big.img
    f = 64 / im.height
    pen.paste(im.resize((int(im.width * f * pen.ss), int(im.height * f * pen.ss)), Image.BOX),
              45, 48)


@draws("nailArt_Side Penal.png")
def side_panel(pen, e):
    pen.rect(4, 4, 196, 696, (255, 190, 220), width=4, r=30)
    pen.rect(14, 14, 186, 686, (255, 225, 240), width=3, r=22)


@draws("NailArtSidePenal.png")
def thumb_panel(pen, e):
    pen.rect(4, 4, 136, 556, (255, 250, 252), width=4, r=24)


def polish_bottle(pen, cx, cy, s, colour):
    pen.rect(cx - 0.45 * s, cy - 0.7 * s, cx + 0.45 * s, cy + 0.2 * s, colour, width=3,
             r=0.2 * s)
    pen.rect(cx - 0.2 * s, cy + 0.2 * s, cx + 0.2 * s, cy + 0.75 * s, (60, 50, 70), width=3,
             r=0.06 * s)
    pen.ellipse(cx - 0.2 * s, cy - 0.25 * s, 0.1 * s, 0.3 * s, (255, 255, 255, 140), width=0)


def stamp_tool(pen, cx, cy, s):
    pen.rect(cx - 0.15 * s, cy, cx + 0.15 * s, cy + 0.7 * s, (250, 200, 90), width=3, r=0.1 * s)
    pen.rect(cx - 0.55 * s, cy - 0.5 * s, cx + 0.55 * s, cy, (240, 110, 150), width=3, r=0.12 * s)


MAIN_BUTTONS = {1: ("Background", (120, 180, 255)), 2: ("Hand", (255, 170, 120)),
                3: ("Shape", (190, 140, 255)), 4: ("Decorate", (255, 120, 170)),
                5: ("Polish", (255, 110, 150)), 6: ("Stamp", (250, 170, 60)),
                7: ("Nail Art", (120, 200, 170)), 8: ("Stickers", (150, 130, 250))}


@draws("mainButtonThumb%d.png")
def main_button(pen, e, n):
    name, c = MAIN_BUTTONS[n]
    pen.rect(4, 4, 96, 96, darker(c, 0.6), width=0, r=22)
    pen.rect(4, 8, 96, 98, c, width=3, r=22)
    pen.rect(12, 28, 88, 90, WHITE, width=2, r=14)
    pen.text(50, 18, name, 14, WHITE, fit=86)
    if n == 1:
        pen.rect(24, 36, 76, 82, (180, 220, 255), width=3, r=4)
        pen.poly([(26, 38), (45, 66), (58, 50), (74, 38)], (120, 200, 120), width=2)
        pen.circle(62, 70, 6, (255, 220, 80), width=2)
    elif n == 2:
        hand_icon(pen, 50, 52, 30, SKINS[3])
    elif n == 3:
        for i, s in enumerate((1, 3, 5)):
            big = Pen(180, 250, ss=1)
            big_nail(big, s, 90, 125)
            pen.paste(big.img.resize((int(18 * pen.ss), int(25 * pen.ss)), Image.BOX),
                      28 + i * 22, 58)
    elif n == 4:
        hand_icon(pen, 50, 48, 28, SKINS[1])
        pen.star(74, 78, 9, (255, 215, 70), width=2)
    elif n == 5:
        polish_bottle(pen, 50, 58, 40, (255, 80, 140))
    elif n == 6:
        stamp_tool(pen, 50, 56, 40)
    elif n == 7:
        pen.blob([(50, 40), (64, 58), (50, 82), (36, 58)], (150, 220, 255), width=3)
    else:
        pen.circle(50, 59, 24, WHITE, outline=(200, 200, 210), width=2)
        pen.star(50, 59, 18, (255, 200, 50), width=2)


@draws("thumb_nailPolice%d.png")
def polish_thumb(pen, e, n):
    pen.rect(6, 6, 94, 94, lighter(POLISH[n], 0.75), width=3, r=18)
    polish_bottle(pen, 50, 52, 56, POLISH[n])


@draws("thumb_nailStamp%d.png")
def stamp_thumb(pen, e, n):
    pen.rect(6, 6, 94, 94, (255, 245, 235), width=3, r=18)
    motif(pen, n, 50, 50, 32)


@draws("thumb_nailTop%d.png")
def top_thumb(pen, e, n):
    pen.rect(6, 6, 94, 94, (240, 250, 255), width=3, r=18)
    big = Pen(180, 320, 321 - 90, 609 - 160, ss=1)
    big_nail(big, 1)
    tip(big, 1, n)
    im = big.img.crop((0, 0, 180, 200))
    f = 80 / im.height
    pen.paste(im.resize((int(im.width * f * pen.ss), int(im.height * f * pen.ss)), Image.BOX),
              50, 50)


@draws("thumb_nailSticker%d.png")
def sticker_thumb(pen, e, n):
    pen.rect(6, 6, 94, 94, (250, 240, 255), width=3, r=18)
    pen.circle(50, 50, 36, WHITE, outline=(200, 200, 210), width=2)
    motif(pen, (n + 4) % 10 + 1, 50, 50, 27)


@draws("Common_Dustbin.png")
def dustbin(pen, e):
    pen.poly([(14, 70), (66, 70), (60, 6), (20, 6)], (150, 200, 160), width=3)
    for x in (28, 40, 52):
        pen.line([(x, 14), (x + (x - 40) * 0.1, 62)], darker((150, 200, 160), 0.7), 3)
    pen.rect(8, 70, 72, 80, (120, 180, 130), width=3, r=3)
    pen.rect(32, 80, 48, 86, (120, 180, 130), width=3, r=2)


@draws("Apply all_Button.png")
def apply_all(pen, e):
    pen.rect(4, 6, 96, 76, (120, 200, 120), width=3, r=20)
    for i in range(5):
        pen.rect(20 + i * 13, 44, 30 + i * 13, 62, (255, 120, 170), width=2, r=4)
    pen.text(50, 26, "ALL", 22, WHITE)


@draws("Right _Button.png")
def apply_one(pen, e):
    pen.rect(4, 6, 96, 76, (90, 170, 255), width=3, r=20)
    pen.line([(30, 42), (45, 26), (72, 58)], WHITE, 10)
