"""Makeup: the girl cut into the sprites the game places, the ten items of each category and
their panel pictures."""

from . import draws, makes
from .common import WHITE
from .compose import KEPT, Family, piece
from .girl import (SKIN, SKIN_SHADE, Face, eye_ball, eye_ring, eye_white,  # noqa: F401
                   face_features, face_shape)
from .looks import (BLUSH, JEWEL, LIPS, SHADOW, bare_lid, blusher, earring, earrings,
                    eye_shadow, hair, head_for_thumb, lashes, lens, lips, necklace)
from .pen import OUTLINE, Pen, darker, lighter

F = Face(cx=498, cy=504, rx=142, ry=165, eyes=((430, 501), (578, 502)), eye_r=(34, 23),
         mouth=(500, 410), ears=((357, 470), (639, 470)))
NECK = (500, 300)  # front of the neck, where necklaces hang
TOP = (255, 150, 190)


def draw_face(pen):
    face_shape(pen, F)
    face_features(pen, F, mouth=True)


def draw_body(pen):
    pen.rect(467, 280, 533, 350, SKIN, width=4)                       # a short neck
    pen.arc(500, 352, 40, 22, 210, 330, SKIN_SHADE, 8)               # shade under the chin
    pen.blob([(250, 0), (255, 160), (290, 252), (360, 298), (450, 312), (500, 294),
              (550, 312), (640, 298), (710, 252), (745, 160), (752, 0)], TOP, width=4)
    pen.line(pen.curve([(446, 311), (472, 300), (500, 293), (528, 300), (554, 311)]), WHITE, 9)
    for s in (-1, 1):  # the arms under the sleeves, so the top has shoulders
        pen.line(pen.curve([(500 + s * 170, 268), (500 + s * 190, 170), (500 + s * 196, 0)]),
                 darker(TOP, 0.82), 4)
    for x, y in ((420, 150), (580, 120), (500, 60), (360, 60), (640, 200)):
        pen.star(x, y, 14, WHITE, width=2)


@makes("makeUp_characterFace.png")
def face_piece(e):
    return piece(draw_face, (498, 504))


@makes("makeUp_characterBody.png")
def body_piece(e):
    return piece(draw_body, (501, 203), size=KEPT[e.name])


@makes("makeUp_L_Eye_White_Part.png", "makeUp_R_Eye_White_Part.png")
def eye_white_piece(e):
    i = 0 if "_L_" in e.name else 1
    x, y = F.eyes[i]
    return piece(lambda p: eye_white(p, x, y, *F.eye_r, F), ((430, 501), (578, 502))[i])


@draws("makeUpEye_Ball.png")
def eyeball(pen, e):
    eye_ball(pen, 20, 20, 15)


@draws("makeUp_Lence%d.png")
def lens_image(pen, e, n):
    lens(pen, 20, 20, 15, n)


@makes("makeUp_OT_Left_Eyepart.png", "makeUp_OT_Right_Eyepart.png")
def eye_outline_piece(e):
    i = 0 if "Left" in e.name else 1
    return piece(lambda p: eye_ring(p, F, i, grow=1.35, draw_face=draw_face, lower=True),
                 ((429, 505), (582, 508))[i])


@makes("makeUp_L_Eye_Less.png", "makeUp_R_Eye_Less.png")
def bare_lid_piece(e):
    i = 0 if "_L_" in e.name else 1
    return piece(lambda p: bare_lid(p, F, i), ((426, 507), (582, 507))[i])


def family(center, fn, count=10, kept=None):
    return Family(center, {n: (lambda p, n=n: fn(p, F, n)) for n in range(1, count + 1)},
                  kept=kept)


FAMILIES = {
    "makeUp_EyeLash%d.png": family((503, 517), lashes, kept=KEPT["makeup_lashes"]),
    "makeUpHair%d.png": family((500, 458), hair),
    "makeUp_EyeShadow%d.png": family((507, 507), eye_shadow),
    "makeUp_Blusher%d.png": family((499, 421), blusher),
    "makeUp_Lips%d.png": family((500, 412), lips, kept=KEPT["makeup_lips"]),
    "makeUp_EarRing%d.png": family((501, 414), earrings),
    "makeUp_NeckLess%d.png": Family((502, 299), {n: (lambda p, n=n: necklace(p, NECK, 1.0, n))
                                                 for n in range(1, 11)}),
}


@makes(*FAMILIES)
def slot_piece(e, n):
    return FAMILIES[e.pattern].image(n)


# --- item panel pictures ---------------------------------------------------------------------

def tile(pen, colour):
    pen.rect(4, 4, 96, 96, lighter(colour, 0.7), width=3, r=22)
    pen.rect(10, 10, 90, 90, None, outline=WHITE, width=3, r=17)


def snapshot(draw, box, ss=2):
    """Draws into the design-canvas window box = (x0, y0, w, h) and returns the picture."""
    x0, y0, w, h = box
    p = Pen(w, h, x0, y0, ss=ss)
    draw(p)
    return p.img


def fit(pen, img, cx, cy, wmax, hmax):
    """Pastes what img shows (cropped to its opaque part) as large as fits in wmax x hmax."""
    bb = img.getchannel("A").getbbox()
    if bb:
        img = img.crop(bb)
    f = min(wmax * pen.ss / img.width, hmax * pen.ss / img.height)
    pen.paste(img, cx, cy, scale=f)


def _head_with_hair(n):
    def draw(p):
        hair_back = p.layer()
        head_for_thumb(p, F)
        hair(hair_back, F, n)
        p.merge(hair_back)
    return draw


@draws("makeU_hairThumb%d.png")
def hair_thumb(pen, e, n):
    tile(pen, (255, 210, 160))
    fit(pen, snapshot(_head_with_hair(n), (250, 230, 500, 520)), 50, 50, 84, 84)


@draws("makeUp_LanceThumb%d.png")
def lens_thumb(pen, e, n):
    tile(pen, (190, 220, 255))
    pen.ellipse(50, 50, 40, 27, WHITE, OUTLINE, 3)
    lens(pen, 50, 48, 22, n, width=3)


def eye_closeup(extra, n, i=0):
    x, y = F.eyes[i]

    def draw(p):
        face_shape(p, F)
        if extra is eye_shadow:
            eye_shadow(p, F, n)
        eye_white(p, x, y, *F.eye_r, F)
        eye_ball(p, x + 1, y - 3, 17)
        if extra is lashes:
            lashes(p, F, n)
        else:
            bare_lid(p, F, i)
    return snapshot(draw, (x - 62, y - 45, 124, 110))


@draws("makeU_EeyLeshThumb%d.png")
def lash_thumb(pen, e, n):
    tile(pen, (230, 200, 255))
    fit(pen, eye_closeup(lashes, n), 50, 50, 86, 80)


@draws("makeU_EyeShadowThumb%d.png")
def shadow_thumb(pen, e, n):
    tile(pen, SHADOW[n])
    pen.rect(18, 26, 82, 76, (60, 60, 70), width=3, r=10)
    pen.circle(50, 51, 21, SHADOW[n], width=2)
    pen.circle(50, 51, 15, lighter(SHADOW[n], 0.3), width=0)
    if n in (4, 9, 10):
        for x, y in ((42, 58), (56, 46), (50, 60)):
            pen.circle(x, y, 2, WHITE, width=0)


@draws("makeU_BlusherColorThumb%d.png")
def blush_thumb(pen, e, n):
    tile(pen, BLUSH[n])
    pen.circle(50, 50, 34, (240, 200, 120), width=3)
    pen.circle(50, 50, 27, BLUSH[n], width=2)
    snap = snapshot(lambda p: blusher(p, F, n), (F.eyes[0][0] - 60, 390, 120, 80))
    fit(pen, snap, 50, 50, 54, 40)


@draws("makeU_LipsThumb%d.png")
def lips_thumb(pen, e, n):
    tile(pen, LIPS[n])
    fit(pen, snapshot(lambda p: lips(p, F, n), (460, 385, 80, 50)), 50, 50, 76, 50)


@draws("makeU_EarRingThumb%d.png")
def earring_thumb(pen, e, n):
    tile(pen, JEWEL[n])
    x, y = (F.ears[0][0], F.ears[0][1] - F.ry * 0.15)
    fit(pen, snapshot(lambda p: earrings(p, F, n), (x - 30, y - 55, 60, 62)), 50, 50, 70, 76)


@draws("makeU_NacklessThumb%d.png")
def necklace_thumb(pen, e, n):
    tile(pen, JEWEL[n])
    fit(pen, snapshot(lambda p: necklace(p, NECK, 1.0, n), (440, 245, 120, 75)), 50, 50, 86, 60)


# --- room, panels and category pictures ------------------------------------------------------

@draws("makeUp_BG_IPad.png")
def background(pen, e):
    pen.rect(0, 0, 1024, 768, (255, 228, 205), width=0)
    for x in range(0, 1024, 48):
        pen.rect(x, 0, x + 24, 768, (255, 236, 218), width=0)
    pen.rect(200, 250, 800, 740, (255, 250, 240), width=6, r=200)   # big mirror
    pen.rect(224, 274, 776, 716, (210, 235, 255), width=3, r=180)
    for i in range(9):
        import math
        a = math.radians(180 - i * 22.5)
        pen.circle(500 + 300 * math.cos(a), 495 + 245 * math.sin(a), 14, (255, 240, 150),
                   width=3)
    pen.rect(0, 0, 1024, 200, (220, 160, 120), width=4)
    pen.rect(0, 180, 1024, 200, (240, 185, 145), width=0)


@draws("makeUp_Bottom Penal.png")
def bottom_panel(pen, e):
    pen.rect(-4, -10, 516, 176, (255, 170, 205), width=4, r=24)
    pen.rect(-4, 150, 516, 176, (255, 205, 225), width=4, r=12)


@draws("makeUp_SidePenal.png")
def side_panel(pen, e):
    pen.rect(4, 4, 216, 596, (255, 200, 225), width=4, r=30)
    pen.rect(16, 16, 204, 584, (255, 235, 245), width=3, r=22)


CATEGORIES = {1: "Hair", 2: "Lenses", 3: "Lashes", 4: "Eye Shadow", 5: "Blusher", 6: "Lips",
              7: "Earrings", 8: "Necklace"}


@draws("makeUpThumb%d.png")
def category_thumb(pen, e, n):
    c = [(255, 180, 120), (120, 180, 255), (190, 140, 255), (120, 200, 255), (255, 140, 170),
         (240, 80, 120), (255, 200, 80), (120, 210, 170)][n - 1]
    pen.rect(6, 6, 174, 134, darker(c, 0.6), width=0, r=24)
    pen.rect(6, 10, 174, 138, c, width=4, r=24)
    pen.rect(16, 40, 164, 130, WHITE, width=3, r=16)
    pen.text(90, 24, CATEGORIES[n], 22, WHITE, fit=160)
    box = {1: (250, 230, 500, 520), 2: None, 3: None, 4: None, 5: (340, 380, 320, 110),
           6: (455, 380, 90, 60), 7: (320, 340, 360, 150), 8: (430, 240, 140, 90)}[n]
    if n == 1:
        fit(pen, snapshot(_head_with_hair(4), box), 90, 85, 140, 84)
    elif n == 2:
        pen.ellipse(90, 85, 44, 30, WHITE, OUTLINE, 3)
        lens(pen, 90, 83, 24, 1, width=3)
    elif n == 3:
        fit(pen, eye_closeup(lashes, 5), 90, 85, 140, 84)
    elif n == 4:
        fit(pen, eye_closeup(eye_shadow, 2), 90, 85, 140, 84)
    elif n == 5:
        fit(pen, snapshot(lambda p: (face_shape(p, F), blusher(p, F, 1)), box), 90, 85, 140, 84)
    elif n == 6:
        fit(pen, snapshot(lambda p: lips(p, F, 1), box), 90, 85, 130, 80)
    elif n == 7:
        for x in (62, 118):  # a pair, large: the girl's ears are too far apart to show
            pen.circle(x, 118, 5, (255, 210, 80), width=2)
            earring(pen, x, 114, 3, 1.9)
    else:
        fit(pen, snapshot(lambda p: necklace(p, NECK, 1.0, 1), box), 90, 85, 140, 84)
