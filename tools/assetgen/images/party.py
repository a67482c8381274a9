"""Party table: the room, the table, juice jug and glasses, pancakes, syrup, popcorn bowl."""

import math

from . import draws
from .common import WHITE
from .kitchen import bowl_front, kernel, pancake
from .nav import bunting
from .pen import OUTLINE, darker, lighter

JUICE = (255, 160, 40)


@draws("KIDS_EATING_VIEW_I pad Size.png")
def background(pen, e):
    pen.rect(0, 0, 1024, 768, (255, 225, 240), width=0)
    for x in range(0, 1024, 40):
        pen.rect(x, 0, x + 20, 768, (255, 235, 246), width=0)
    pen.rect(0, 0, 1024, 200, (215, 170, 130), width=0)
    bunting(pen, 760, [(255, 110, 150), (255, 210, 80), (120, 200, 255), (150, 220, 120),
                       (200, 150, 255)], sag=40)
    for x, y, c in ((80, 560, (255, 110, 150)), (140, 620, (120, 200, 255)),
                    (940, 580, (255, 210, 80)), (880, 640, (150, 220, 120))):
        pen.line([(x, y - 60), (x + 10, y - 200)], (150, 150, 160), 2)
        pen.ellipse(x, y, 36, 44, c, width=3)
        pen.shine(x - 12, y + 14, 8, 12)
    pen.rect(380, 640, 650, 720, WHITE, width=4, r=14)
    pen.text(515, 680, "PARTY!", 40, (255, 110, 150), stroke=OUTLINE, stroke_width=3)


@draws("KIDS_EATING_VIEW_1 Table.png")
def table(pen, e):
    w = pen.w
    pen.rect(30, 300, w - 30, 452, (255, 170, 200), width=4, r=20)     # table top
    pen.rect(30, 300, w - 30, 452, None, width=4, r=20)
    for x in range(60, w - 40, 70):
        for y in (330, 380, 430):
            pen.circle(x + (y // 50 % 2) * 35, y, 6, (255, 215, 230), width=0)
    pen.poly([(20, 310), (w - 20, 310), (w - 4, 4), (4, 4)], (255, 140, 180), width=4)  # cloth
    for x in range(40, w - 20, 60):
        pen.pie(x, 8, 30, 180, 360, WHITE, OUTLINE, 3)
    for x in range(60, w - 40, 90):
        pen.circle(x, 160, 10, (255, 215, 230), width=0)


# The jug's body in its own frame (about 80 x 90, centred on the origin; spout tip top left).
JUG_BODY = [(-36, -44), (36, -44), (42, 20), (30, 44), (-30, 44), (-44, 30), (-42, 20)]
JUG_SPOUT = (-44, 30)


def _area(pts):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]))) / 2


def _below(pts, up, h):
    """The part of a convex polygon whose height along `up` is at most h."""
    out = []
    for a, b in zip(pts, pts[1:] + pts[:1]):
        da = a[0] * up[0] + a[1] * up[1] - h
        db = b[0] * up[0] + b[1] * up[1] - h
        if da <= 0:
            out.append(a)
        if (da < 0) != (db < 0) and da != db:
            t = da / (da - db)
            out.append((a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])))
    return out


def juice_surface(volume, tilt):
    """The world's up in the jug's frame and the height along it of a level juice surface holding
    `volume` (0..1 of the body) in a jug tilted counter-clockwise by tilt degrees; the juice
    never rises above the spout tip, where it would run out."""
    up = (math.sin(math.radians(tilt)), math.cos(math.radians(tilt)))
    heights = [x * up[0] + y * up[1] for x, y in JUG_BODY]
    lo, hi = min(heights), JUG_SPOUT[0] * up[0] + JUG_SPOUT[1] * up[1]
    want = volume * _area(JUG_BODY)
    if _area(_below(JUG_BODY, up, hi)) <= want:
        return up, hi
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if _area(_below(JUG_BODY, up, mid)) < want else (lo, mid)
    return up, (lo + hi) / 2


def jug(pen, volume, tilt):
    """The juice jug holding volume 0..1 of juice, tilted by tilt degrees (counter-clockwise
    pours from the spout on the left). The juice lies level whatever the tilt."""
    def draw(p):
        p.poly(JUG_BODY, (235, 245, 255, 200), width=0)
        if volume > 0:
            up, h = juice_surface(volume, tilt)
            juice = _below(JUG_BODY, up, h)
            p.poly(juice, JUICE, width=0)
            chord = [q for q in juice if abs(q[0] * up[0] + q[1] * up[1] - h) < 1e-6]
            if len(chord) == 2:
                p.line(chord, lighter(JUICE, 0.45), 3)
        p.poly(JUG_BODY, None, width=3)
        p.arc(44, 0, 16, 24, -80, 80, OUTLINE, 5)
        p.arc(44, 0, 16, 24, -80, 80, (235, 245, 255), 2)
        p.shine(-20, 10, 5, 22, 110)
    pen.draw_turned(pen.w / 2, pen.h / 2, -tilt, 130, 130, draw)


# Juice left in the standing jug: full, after the first, second and third pour.
JUG_LEVEL = {"Jug-Liquid-1": 0.80, "Jug-Liquid-2": 0.54, "jug-Liquid-3": 0.28, "Empty-Jug": 0.0}
# Pour frames (volume, tilt): frames 1-3 open pours 1-3 with that pour's juice; in 4 and 5 the
# juice runs up to the spout.
JUG_POUR = {1: (0.80, 6), 2: (0.54, 22), 3: (0.28, 40), 4: (0.25, 56), 5: (0.15, 66)}


@draws("KIDS_EATING_VIEW_Jug-Liquid-1.png", "KIDS_EATING_VIEW_Jug-Liquid-2.png",
       "KIDS_EATING_VIEW_jug-Liquid-3.png", "KIDS_EATING_VIEW_Empty-Jug.png")
def jug_level(pen, e):
    jug(pen, JUG_LEVEL[e.name[len("KIDS_EATING_VIEW_"):-4]], 0)


@draws("KIDS_EATING_VIEW_Jug-%d.png")
def jug_pour(pen, e, n):
    jug(pen, *JUG_POUR[n])


@draws("KIDS_EATING_VIEW_PanCake Dish.png")
def dish(pen, e):
    pen.ellipse(85, 30, 80, 25, WHITE, width=3)
    pen.ellipse(85, 32, 56, 14, (235, 240, 250), width=2)


@draws("KIDS_EATING_VIEW_Pan Cake on Dish.png")
def dish_pancake(pen, e):
    pancake(pen, 60, 22, 56, 13, 4)


@draws("KIDS_EATING_VIEW_PANSYRUP_1.png", "KIDS_EATING_VIEW_PANSYRUP_2.png")
def syrup(pen, e):
    big = e.name.endswith("_2.png")
    c = (170, 90, 30, 230)
    if big:  # spread over the top, dripping down the sides
        pen.ellipse(50, 24, 40, 10, c, width=0)
        for x, d in ((16, 14), (34, 18), (62, 12), (82, 16)):
            pen.rect(x - 3, 24 - d, x + 3, 24, c, width=0, r=3)
            pen.circle(x, 24 - d, 4, c, width=0)
    else:
        pen.ellipse(50, 22, 20, 8, c, width=0)
    pen.ellipse(44, 24, 8, 2.5, (255, 220, 170, 180), width=0)


@draws("KIDS_EATING_VIEW_Syrup Bottle.png")
def syrup_bottle(pen, e):
    pen.rect(10, 6, 50, 80, (170, 90, 30), width=3, r=12)
    pen.rect(22, 80, 38, 104, (170, 90, 30), width=3)
    pen.rect(20, 104, 40, 116, (240, 80, 80), width=3, r=3)
    pen.rect(14, 26, 46, 56, WHITE, width=2, r=4)
    pen.text(30, 41, "SYRUP", 8, (170, 90, 30), stroke=None)


@draws("KIDS_EATING_VIEW_Syrup Drop.png")
def syrup_drop(pen, e):
    pen.poly([(10, 4), (3, 16), (17, 16)], (170, 90, 30), width=0)
    pen.circle(10, 14, 7, (170, 90, 30), width=2)


@draws("KIDS_EATING_VIEW_Use_Glass.png")
def glass(pen, e):
    pen.line([(48, 60), (58, 97)], (255, 110, 150), 5)                   # straw
    pen.poly([(10, 70), (66, 70), (58, 6), (18, 6)], (220, 240, 255, 90),
             outline=(120, 160, 200), width=3)
    pen.shine(24, 42, 3, 18, 120)


@draws("KIDS_EATING_VIEW_Glass-Juice.png")
def glass_juice(pen, e):
    pen.poly([(4, 46), (48, 46), (42, 2), (10, 2)], JUICE, width=0)
    pen.ellipse(26, 44, 21, 3, lighter(JUICE, 0.35), width=0)


@draws("KIDS_EATING_VIEW_1 Bowl Front.png")
def snack_bowl(pen, e):
    bowl_front(pen, pen.w, 30, (240, 80, 80))


@draws("KIDS_EATING_VIEW_popcorn.png")
def popcorn(pen, e):
    kernel(pen, 11, 10, 8)


@draws("KIDS_EATING_VIEW_STream.png")
def juice_stream(pen, e):
    pen.poly([(12, 68), (16, 68), (10, 2), (4, 2)], JUICE, outline=darker(JUICE, 0.85), width=1.5)
