"""Dress-up: the full-figure girl; face and body have fixed sizes because the worn items are
placed in their coordinates. Everything is drawn on the design canvas and cut at the places
the game puts each sprite."""

import math

from . import draws, makes
from .common import WHITE
from .compose import KEPT, piece
from .girl import SKIN, Face, eye_ball, eye_ring, eye_white, face_features, face_shape
from .looks import (JEWEL, blusher, earrings, eye_shadow, hair, head_for_thumb,
                    lashes, lens, lips, necklace, upper_lid)
from .makeup import fit, snapshot
from .pen import OUTLINE, darker, lighter

FACE_POS, FACE_SIZE = (468, 618), (210, 210)
BODY_POS, BODY_SIZE = (473, 338), (330, 402)
FO = (FACE_POS[0] - FACE_SIZE[0] / 2, FACE_POS[1] - FACE_SIZE[1] / 2)   # face origin
BO = (BODY_POS[0] - BODY_SIZE[0] / 2, BODY_POS[1] - BODY_SIZE[1] / 2)   # body origin


def in_face(x, y):
    return FO[0] + x, FO[1] + y


def in_body(x, y):
    return BO[0] + x, BO[1] + y


F = Face(cx=468, cy=610, rx=88, ry=92, eyes=(in_face(63, 92), in_face(144, 91)), eye_r=(18, 15),
         mouth=in_face(102, 38), ears=((379, 585), (557, 585)), scale=0.6)
NECK = (473, 528)
HANDS = ((330, 332), (616, 332))
FEET = ((452, 156), (494, 156))


def draw_face(pen):
    face_shape(pen, F)
    face_features(pen, F)


def draw_body(pen):
    lw = 3
    for (hx, hy), sx in zip(HANDS, (410, 536)):  # arms
        pen.line([(sx, 515), ((sx + hx) / 2 + (8 if hx < 473 else -8), 420), (hx, hy + 12)],
                 OUTLINE, 26)
        pen.line([(sx, 515), ((sx + hx) / 2 + (8 if hx < 473 else -8), 420), (hx, hy + 12)],
                 SKIN, 20)
        pen.circle(hx, hy, 14, SKIN, width=lw)
    for fx, fy in FEET:  # legs
        pen.rect(fx - 13, fy, fx + 13, 345, SKIN, width=lw)
        pen.ellipse(fx + 4, fy, 18, 9, SKIN, width=lw)
    pen.rect(455, 490, 491, 548, SKIN, width=lw)                 # neck
    pen.blob([(408, 520), (473, 500), (538, 520), (520, 420), (526, 330), (420, 330),
              (426, 420)], (250, 250, 255), width=lw)           # vest and shorts
    pen.rect(428, 330, 518, 380, (200, 220, 255), width=lw, r=8)


# --- worn items ----------------------------------------------------------------------------

DRESS = [None, (255, 120, 170), (120, 180, 255), (200, 130, 240), (255, 200, 80),
         (120, 210, 160), (255, 150, 90), (250, 250, 250), (255, 170, 200), (90, 200, 220)]


def dress(pen, n):
    c = DRESS[n]
    lw = 3
    hem = {4: 170, 7: 175}.get(n, 248)
    flare = {3: 120, 4: 110, 9: 105}.get(n, 90)
    pen.blob([(404, 522), (473, 506), (542, 522), (524, 430), (473 + flare, hem),
              (473, hem - 8), (473 - flare, hem), (422, 430)], c, width=lw)
    if n in (1, 8):  # puffy sleeves
        for x in (404, 542):
            pen.circle(x, 508, 20, lighter(c, 0.3), width=lw)
    if n == 2:  # stripes
        for k in range(5):
            y = 300 + k * 42
            pen.line([(473 - 70 + k * 4, y), (473 + 70 - k * 4, y)], WHITE, 8)
    if n == 3:  # ruffled tiers: rows of scallops that stay inside the skirt
        skirt = pen.layer()
        skirt.blob([(404, 522), (473, 506), (542, 522), (524, 430), (473 + flare, hem),
                    (473, hem - 8), (473 - flare, hem), (422, 430)], (0, 0, 0), width=0)
        frills = pen.layer()
        for top, bottom, shade in ((336, 286, lighter(c, 0.15)), (396, 340, lighter(c, 0.3))):
            for i in range(-7, 8):  # the tier's scalloped hem, then the tier over its top
                frills.pie(473 + i * 26, bottom, 13, 180, 360, shade, OUTLINE, 2.5)
            frills.rect(300, bottom - 1.5, 646, top, shade, width=0)
            frills.line([(300, top), (646, top)], darker(c, 0.75), 2.5)
        frills.keep(skirt)
        pen.merge(frills)
    if n == 5:  # polka dots
        for x, y in ((450, 300), (500, 330), (470, 380), (430, 270), (515, 270), (473, 460)):
            pen.circle(x, y, 9, WHITE, width=0)
    if n == 6:  # stars
        for x, y in ((445, 300), (505, 320), (470, 380), (520, 270)):
            pen.star(x, y, 14, (255, 230, 120), width=2)
    if n == 7:  # long white gown with a pink sash
        pen.rect(430, 405, 516, 425, (255, 130, 180), width=2)
    if n == 9:  # hearts
        for x, y in ((450, 300), (500, 330), (470, 380)):
            pen.heart(x, y, 12, (255, 255, 255), width=0)
    pen.rect(428, 412, 518, 428, darker(c, 0.8), width=2)         # waist band
    if n == 8:
        pen.heart(473, 470, 14, WHITE, width=2)


SHOE = [None, (240, 80, 110), (90, 150, 240), (250, 200, 70), (180, 110, 230), (60, 60, 70),
        (255, 150, 190), (120, 200, 120), (250, 140, 60), (250, 250, 250), (200, 60, 60)]


def shoes(pen, n):
    c = SHOE[n]
    kind = (n - 1) % 5
    for fx, fy in FEET:
        if kind == 0:  # ballet flat with bow
            pen.ellipse(fx + 4, fy - 2, 22, 11, c, width=3)
            pen.circle(fx + 4, fy + 6, 5, WHITE, width=2)
        elif kind == 1:  # sneaker
            pen.blob([(fx - 18, fy - 8), (fx + 24, fy - 8), (fx + 22, fy + 4), (fx - 2, fy + 14),
                      (fx - 18, fy + 12)], c, width=3)
            pen.rect(fx - 19, fy - 10, fx + 25, fy - 4, WHITE, width=2)
        elif kind == 2:  # boot
            pen.rect(fx - 14, fy - 4, fx + 12, fy + 50, c, width=3, r=6)
            pen.ellipse(fx + 6, fy - 4, 20, 9, c, width=3)
        elif kind == 3:  # high heel
            pen.poly([(fx - 16, fy + 8), (fx + 24, fy - 6), (fx + 20, fy - 12), (fx - 12, fy - 6)],
                     c, width=3)
            pen.rect(fx - 18, fy - 14, fx - 12, fy + 6, c, width=2)
        else:  # sandal
            pen.ellipse(fx + 4, fy - 6, 22, 6, darker(c, 0.8), width=3)
            pen.line([(fx - 10, fy + 2), (fx + 16, fy + 2)], c, 6)
            pen.line([(fx - 4, fy - 2), (fx - 4, fy + 20)], c, 5)


BAG = [None, (240, 90, 130), (120, 170, 255), (250, 200, 80), (170, 120, 230), (120, 200, 140),
       (255, 150, 90), (255, 120, 190), (90, 200, 210), (230, 70, 70), (250, 230, 240)]


BAG_TOP = {0: (20, 20), 1: (16, 16), 2: (10, 9), 3: (20, 14), 4: (18, 20)}  # handle ends


def bag(pen, n):
    c = BAG[n]
    hx, hy = HANDS[0]
    kind = (n - 1) % 5
    bx, by = hx - 8, hy - 52
    ex, ey = BAG_TOP[kind]  # the handle runs from the bag's top up through the fist
    grip = [(bx - ex, by + ey), (bx - ex * 0.9, hy - 14), (bx, hy + 4), (bx + ex * 0.9, hy - 14),
            (bx + ex, by + ey)]
    pen.line(pen.curve(grip), OUTLINE, 8)
    pen.line(pen.curve(grip), darker(c, 0.75), 4.5)
    if kind == 0:
        pen.rect(bx - 30, by - 26, bx + 30, by + 22, c, width=3, r=10)
        pen.rect(bx - 30, by + 2, bx + 30, by + 22, lighter(c, 0.3), width=3, r=8)
    elif kind == 1:
        pen.heart(bx, by - 4, 30, c, width=3)
    elif kind == 2:
        pen.star(bx, by - 4, 32, c, width=3, inner=0.55)
    elif kind == 3:
        pen.ellipse(bx, by - 4, 32, 24, c, width=3)
        pen.line([(bx - 30, by), (bx + 30, by)], WHITE, 3)
    else:
        pen.poly([(bx - 26, by + 22), (bx + 26, by + 22), (bx + 34, by - 28), (bx - 34, by - 28)],
                 c, width=3)
    pen.circle(bx, by + 4, 4, (255, 220, 90), width=2)


HEADSET = {1: (103, 152), 2: (94, 184), 3: (104, 178), 4: (99, 172), 5: (14, 172),
           6: (103, 191), 7: (16, 163), 8: (4, 168), 9: (123, 154), 10: (96, 174)}


def headset(pen, n):
    x, y = in_face(*HEADSET[n])
    c = JEWEL[[0, 3, 1, 7, 5, 3, 4, 1, 8, 3, 4][n]]
    if n == 1:  # headband over the head
        pen.arc(F.cx, F.cy + 10, F.rx * 1.1, F.ry * 1.0, 20, 160, OUTLINE, 16)
        pen.arc(F.cx, F.cy + 10, F.rx * 1.1, F.ry * 1.0, 20, 160, c, 11)
    elif n == 2:  # tiara
        pen.poly([(x - 40, y - 12), (x - 28, y + 8), (x - 14, y - 2), (x, y + 22), (x + 14, y - 2),
                  (x + 28, y + 8), (x + 40, y - 12)], c, width=3)
        pen.circle(x, y + 6, 5, (255, 110, 160), width=2)
    elif n in (3, 6):  # bow
        s = 1.0 if n == 3 else 1.5
        for d in (-1, 1):
            pen.poly([(x, y), (x + d * 26 * s, y + 14 * s), (x + d * 26 * s, y - 14 * s)], c, width=3)
        pen.circle(x, y, 6 * s, darker(c, 0.8), width=3)
    elif n == 4:  # flower crown
        for k in range(7):
            a = math.radians(30 + k * 20)
            pen.flower(F.cx + F.rx * 1.02 * math.cos(a), F.cy + 8 + F.ry * 1.02 * math.sin(a), 12,
                       JEWEL[1 + k % 9], width=1.5)
    elif n == 5:
        pen.flower(x, y, 18, c, width=2)
    elif n == 7:
        pen.star(x, y, 18, c, width=3)
    elif n == 8:  # butterfly
        for d in (-1, 1):
            pen.ellipse(x + d * 11, y + 6, 11, 13, c, width=2)
            pen.ellipse(x + d * 9, y - 10, 8, 9, lighter(c, 0.3), width=2)
        pen.rect(x - 2, y - 16, x + 2, y + 16, OUTLINE, width=0)
    elif n == 9:
        pen.heart(x, y, 14, c, width=3)
    else:  # sun hat
        pen.ellipse(x, y - 4, 120, 22, (250, 220, 140), width=3)
        pen.pie(x, y + 4, 64, 0, 180, (250, 220, 140), OUTLINE, 3)
        pen.rect(x - 62, y + 2, x + 62, y + 16, (255, 120, 170), width=2)


HAIR_POS = {1: (106, 60), 2: (105, 107), 3: (99, 110), 4: (99, 110), 5: (99, 93), 6: (103, 73),
            7: (102, 70), 8: (99, 110), 9: (102, 89), 10: (110, 82)}


@makes("dressup_Face.png")
def face_piece(e):
    return piece(draw_face, FACE_POS, size=FACE_SIZE)


@makes("dressup_body.png")
def body_piece(e):
    return piece(draw_body, BODY_POS, size=BODY_SIZE)


@makes("dressup_L_Eye_White_Part.png", "dressup_R_Eye_White_Part.png")
def eye_white_piece(e):
    i = 0 if "_L_" in e.name else 1
    x, y = F.eyes[i]
    return piece(lambda p: eye_white(p, x, y, *F.eye_r, F), in_face(*((63, 92), (144, 91))[i]))


@draws("dressup_L_Eye_Ball.png", "dressup_R_Eye_Ball.png")
def eyeball(pen, e):
    eye_ball(pen, 10, 10, 8, width=1.5)


@draws("Phase4_Lence%d.png")
def lens_image(pen, e, n):
    lens(pen, 10, 10, 8, n, width=1.5)


@makes("L_Eye_Part.png", "R_Eye_Part.png")
def eye_part_piece(e):
    i = 0 if e.name.startswith("L") else 1
    return piece(lambda p: eye_ring(p, F, i, grow=1.35, draw_face=draw_face, lower=True),
                 in_face(*((66, 91), (145, 90))[i]))


@makes("dressup_L_Eye_Lash.png", "dressup_R_Eye_Lash.png")
def default_lash_piece(e):
    i = 0 if "_L_" in e.name else 1
    x, y = F.eyes[i]
    return piece(lambda p: upper_lid(p, x, y, *F.eye_r, F), in_face(*((63, 92), (144, 91))[i]))


def _slot(fn, local):
    center = in_face(*local)

    def make(e, n):
        return piece(lambda p: fn(p, F, n), center, size=KEPT.get(e.name))
    return make


for _pattern, _fn, _local in (("Phase4_EyeLesh%d.png", lashes, (104, 98)),
                              ("Phase4_eyeShadow%d.png", eye_shadow, (105, 91)),
                              ("Phase4_Blusher%d.png", blusher, (103, 37)),
                              ("Phase4_Lips%d.png", lips, (102, 38)),
                              ("dressup_Earing %d_Use.png", earrings, (100, 47))):
    makes(_pattern)(_slot(_fn, _local))


@makes("dressup_Hair %d_Use.png")
def hair_piece(e, n):
    return piece(lambda p: hair(p, F, n), in_face(*HAIR_POS[n]))


@makes("dressup_Headset %d_Use.png")
def headset_piece(e, n):
    return piece(lambda p: headset(p, n), in_face(*HEADSET[n]))


@makes("dressup_Neckless %d_Use.png")
def necklace_piece(e, n):
    return piece(lambda p: necklace(p, NECK, 0.55, n), in_body(166, 381))


@makes("dressup_Dress %d_Use.png")
def dress_piece(e, n):
    return piece(lambda p: dress(p, n), in_body(165, 238))


@makes("dressup_Shoe %d_Use.png")
def shoe_piece(e, n):
    return piece(lambda p: shoes(p, n), in_body(164, 14))


@makes("dressup_Beg %d_Use.png")
def bag_piece(e, n):
    return piece(lambda p: bag(p, n), in_body(12, 187))


# --- panel pictures ------------------------------------------------------------------------

def tile(pen, colour):
    pen.rect(4, 4, 92, 92, lighter(colour, 0.7), width=3, r=20)
    pen.rect(10, 10, 86, 86, None, outline=WHITE, width=3, r=15)


def _head(n=None, extra=None):
    def draw(p):
        if n is not None:
            back = p.layer()
            hair(back, F, n)
        head_for_thumb(p, F)
        if n is not None:
            p.merge(back)
        if extra:
            extra(p)
    return draw


HEAD_BOX = (340, 470, 260, 270)


@draws("dressup_Hair-%d_Penal.png")
def hair_thumb(pen, e, n):
    tile(pen, (255, 210, 160))
    fit(pen, snapshot(_head(n), HEAD_BOX, ss=3), 48, 48, 80, 80)


@draws("dressup_Headset%d_Penal.png")
def headset_thumb(pen, e, n):
    tile(pen, (255, 200, 230))
    fit(pen, snapshot(_head(10, lambda p: headset(p, n)), HEAD_BOX, ss=3), 48, 48, 80, 80)


@draws("dressup_Earing %d_Penal.png")
def earring_thumb(pen, e, n):
    tile(pen, JEWEL[n])
    x, y = F.ears[0][0], F.ears[0][1] - F.ry * 0.15
    fit(pen, snapshot(lambda p: earrings(p, F, n), (x - 20, y - 32, 40, 36), ss=6), 48, 48, 64,
        70)


@draws("dressup_Neckless%d_Penal.png")
def necklace_thumb(pen, e, n):
    tile(pen, JEWEL[n])
    fit(pen, snapshot(lambda p: necklace(p, NECK, 0.55, n), (440, 490, 66, 46), ss=6), 48, 48,
        80, 60)


@draws("dressup_Dress %d_Penal.png")
def dress_thumb(pen, e, n):
    tile(pen, DRESS[n] if n != 7 else (190, 180, 240))  # a white tile would vanish in the panel
    fit(pen, snapshot(lambda p: dress(p, n), (340, 160, 266, 380)), 48, 48, 70, 80)


@draws("dressup_Shoe %d_Penal.png")
def shoe_thumb(pen, e, n):
    tile(pen, SHOE[n])
    fit(pen, snapshot(lambda p: shoes(p, n), (420, 135, 110, 80), ss=4), 48, 48, 80, 64)


@draws("dressup_Bag %d_penal.png")
def bag_thumb(pen, e, n):
    tile(pen, BAG[n])
    fit(pen, snapshot(lambda p: bag(p, n), (270, 230, 110, 120), ss=4), 48, 48, 72, 76)


# --- buttons, room ---------------------------------------------------------------------------

BUTTON_ICON = {1: lambda p: fit(p, snapshot(_head(7), HEAD_BOX), 36, 36, 52, 52),
               2: lambda p: headset_icon(p), 3: lambda p: fit(p, snapshot(
                   lambda q: earrings(q, F, 3), (370, 540, 30, 36), ss=6), 36, 36, 40, 48),
               4: lambda p: fit(p, snapshot(lambda q: necklace(q, NECK, 0.55, 1),
                                            (440, 490, 66, 46), ss=6), 36, 36, 54, 40),
               5: lambda p: fit(p, snapshot(lambda q: dress(q, 1), (340, 160, 266, 380)),
                                36, 36, 44, 54),
               6: lambda p: fit(p, snapshot(lambda q: shoes(q, 1), (420, 135, 110, 80), ss=4),
                                36, 36, 54, 40),
               7: lambda p: fit(p, snapshot(lambda q: bag(q, 1), (270, 230, 110, 120), ss=4),
                                36, 36, 48, 50)}


def headset_icon(p):
    for d in (-1, 1):
        p.poly([(36, 36), (36 + d * 22, 48), (36 + d * 22, 24)], (255, 110, 160), width=3)
    p.circle(36, 36, 6, (220, 70, 120), width=3)


@draws("dressup_%d_ButtonOFF.png", "dressup_%d_ButtonON.png")
def category_button(pen, e, n):
    on = "ButtonON" in e.name
    c = (255, 120, 180) if on else (200, 190, 230)
    if on:
        pen.circle(36, 36, 34, (255, 240, 120), width=0)
    pen.circle(36, 35, 30, darker(c, 0.6), width=0)
    pen.circle(36, 37, 30, c, width=3)
    pen.circle(36, 37, 24, WHITE, width=0)
    BUTTON_ICON[n](pen)


@draws("dressup_I Pad Size.png")
def background(pen, e):
    pen.rect(0, 0, 1024, 768, (230, 215, 255), width=0)
    for x in range(0, 1024, 80):
        for y in range(160, 768, 80):
            pen.flower(x + 40, y + 40, 12, (245, 235, 255), width=0)
    pen.rect(0, 0, 1024, 160, (210, 170, 130), width=4)
    pen.ellipse(473, 120, 240, 50, (255, 170, 210), width=4)
    pen.rect(40, 180, 250, 640, (250, 220, 190), width=5, r=10)     # wardrobe
    pen.line([(145, 180), (145, 640)], OUTLINE, 4)
    for x in (125, 165):
        pen.circle(x, 410, 8, (250, 200, 70), width=3)
    pen.rect(640, 560, 720, 720, (200, 235, 255), width=5, r=40)    # little mirror


@draws("dressup_Side _penal.png")
def side_panel(pen, e):
    pen.rect(4, 4, 286, 676, (255, 210, 235), width=4, r=30)
    pen.rect(14, 14, 150, 666, (255, 240, 248), width=3, r=22)
