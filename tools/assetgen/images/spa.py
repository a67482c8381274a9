"""Spa: the girl's face cut into the pieces the game places, overlays and the tool pages."""

import math
import random

from . import draws, makes
from .common import WHITE, cloud, seed  # noqa: F401
from .compose import KEPT, Family, piece
from .girl import (HAIR, SKIN, Face, closed_lid, eye_ball, eye_ring, eye_white, face_features,
                   face_mask, face_shape, upper_lid)
from .pen import OUTLINE, darker, lighter

F = Face(cx=515, cy=480, rx=165, ry=190, eyes=((445, 487), (595, 487)), eye_r=(40, 28),
         mouth=(515, 372), ears=((353, 468), (677, 468)))
ROBE = (255, 255, 255)
TRIM = (255, 150, 190)


def draw_face(pen):
    face_shape(pen, F)
    face_features(pen, F)


def draw_body(pen):
    pen.rect(478, 190, 552, 335, SKIN, width=4)
    pen.blob([(270, 0), (285, 180), (360, 255), (470, 280), (515, 200), (560, 280), (670, 255),
              (745, 180), (760, 0)], ROBE, width=4)
    pen.line([(470, 280), (515, 200), (560, 280)], TRIM, 12)
    pen.line([(515, 200), (515, 0)], lighter(TRIM, 0.3), 4)


def hair_layer(pen):
    lay = pen.layer()
    lay.blob([(515, 720), (650, 690), (720, 560), (730, 400), (700, 270), (640, 250),
              (600, 330), (515, 340), (430, 330), (390, 250), (330, 270), (300, 400),
              (310, 560), (380, 690)], HAIR, width=4)
    # keep the face clear below the hairline; the hair above it is the fringe
    face = face_mask(pen, F)
    wave = [(x, 606 + 12 * math.cos((x - 515) / 26.0)) for x in range(700, 329, -6)]
    line = pen.layer()
    line.poly([(200, 0), (830, 0), (830, wave[0][1])] + wave + [(200, wave[-1][1])],
              (0, 0, 0), width=0)
    face.keep(line)
    lay.cut(face)
    edge = pen.layer()
    edge.line(wave, darker(HAIR, 0.7), 4)
    edge.keep(face_mask(pen, F))
    lay.merge(edge)
    pen.merge(lay)
    # white spa band across the head
    pen.arc(515, 470, 185, 225, 25, 155, WHITE, 30)
    pen.arc(515, 470, 185, 225, 25, 155, (200, 230, 255), 4)
    pen.circle(690, 600, 26, (255, 200, 220), width=3)
    pen.circle(690, 600, 12, WHITE, width=2)


def dots(pen):
    rnd = random.Random(7)
    for _ in range(22):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(0.25, 0.8)
        x, y = F.cx + F.rx * 0.8 * r * math.cos(a), F.cy - 20 + F.ry * 0.7 * r * math.sin(a)
        if any(abs(x - ex) < 66 and abs(y - ey) < 54 for ex, ey in F.eyes):
            continue
        pen.circle(x, y, rnd.uniform(4, 7), (170, 110, 80, 200), width=0)


def dirt(pen):
    lay = pen.layer()
    rnd = random.Random(11)
    for _ in range(12):  # specks and smudges of mud, not solid patches (those read as bruises)
        x, y = F.cx + rnd.uniform(-130, 130), F.cy + rnd.uniform(-150, 100)
        if any(abs(x - ex) < 50 and abs(y - ey) < 40 for ex, ey in F.eyes):
            continue
        for _ in range(3):
            lay.line([(x + rnd.uniform(-22, 22), y + rnd.uniform(-14, 14)),
                      (x + rnd.uniform(-22, 22), y + rnd.uniform(-14, 14))],
                     (150, 120, 85, 55), rnd.uniform(8, 14))
        for _ in range(11):
            lay.circle(x + rnd.gauss(0, 15), y + rnd.gauss(0, 11), rnd.uniform(1.5, 3.5),
                       (125, 95, 65, rnd.randint(130, 190)), width=0)
    lay.keep(face_mask(pen, F))
    inside = pen.layer()  # the mask's window
    inside.rect(521 - 158, 465 - 154, 521 + 158, 465 + 154, (0, 0, 0), width=0)
    lay.keep(inside)
    pen.merge(lay)


def foam(pen):
    lay = pen.layer()
    rnd = random.Random(12)
    for _ in range(90):
        x, y = F.cx + rnd.uniform(-160, 160), F.cy + rnd.uniform(-185, 185)
        r = rnd.uniform(14, 30)
        lay.circle(x, y, r, (255, 255, 255, 235), outline=(170, 210, 245), width=2)
        lay.circle(x - r * 0.3, y + r * 0.3, r * 0.25, (220, 240, 255), width=0)
    lay.keep(face_mask(pen, F))
    for ex, ey in F.eyes:  # the eyes stay free of foam
        hole = pen.layer()
        hole.ellipse(ex, ey, 58, 47, (0, 0, 0), width=0)  # the size of the eye skin pieces
        lay.cut(hole)
    pen.merge(lay)


def gel_mask(pen):
    lay = pen.layer()
    lay.ellipse(F.cx, F.cy, F.rx - 4, F.ry - 4, (150, 215, 120, 235), width=0)
    rnd = random.Random(13)
    for _ in range(60):
        lay.circle(F.cx + rnd.uniform(-140, 140), F.cy + rnd.uniform(-170, 170),
                   rnd.uniform(3, 7), (190, 240, 160, 255), width=0)
    holes = pen.layer()
    for ex, ey in F.eyes:
        holes.ellipse(ex, ey, 58, 47, (0, 0, 0), width=0)
    holes.ellipse(F.mouth[0], F.mouth[1] + 10, 50, 26, (0, 0, 0), width=0)
    lay.cut(holes)
    pen.merge(lay)


# --- pieces the game places ------------------------------------------------------------------

@makes("phase2_spaview_Face.png")
def face_piece(e):
    return piece(draw_face, (515, 480))


@makes("phase2_spaview_body.png")
def body_piece(e):
    return piece(draw_body, (515, 190))


@makes("phase2_spaview_Hair 1_Use.png")
def hair_piece(e):
    return piece(hair_layer, (519, 428))


@makes("phase2_spaview_L_Eye_White_Part.png", "phase2_spaview_R_Eye_White_Part.png")
def eye_white_piece(e):
    i = 0 if "_L_" in e.name else 1
    x, y = F.eyes[i]
    return piece(lambda p: eye_white(p, x, y, *F.eye_r, F), (x, y))


@makes("phase2_eye_skinpart_L.png", "phase2_eye_skinpart_R.png")
def eye_skin_piece(e):
    i = 0 if e.name.endswith("L.png") else 1
    pos = ((445, 495), (598, 490))[i]
    return piece(lambda p: eye_ring(p, F, i, draw_face=draw_face), pos)


def lid_frames(i):
    x, y = F.eyes[i]
    erx, ery = F.eye_r
    return {1: lambda p: upper_lid(p, x, y, erx, ery, F),
            2: lambda p: closed_lid(p, x, y, erx, ery, F, amount=0.5),
            3: lambda p: closed_lid(p, x, y, erx, ery, F, amount=1.0)}


LIDS = {"L": Family((445, 482), lid_frames(0), kept=KEPT["spa_lid_L"]),
        "R": Family((598, 485), lid_frames(1), kept=KEPT["spa_lid_R"])}


@makes("phase2_spaview_eye_ani_L_%d.png", "phase2_spaview_eye_ani_R_%d.png")
def lid_piece(e, n):
    return LIDS["L" if "_L_" in e.name else "R"].image(n)


@draws("phase2_spaview_Eye_Ball.png")
def eyeball(pen, e):
    eye_ball(pen, 18, 18, 16)


@makes("phase2_spaview_Dots.png")
def marks_piece(e):
    return piece(dots, (515, 480))


@makes("phase2_spaview_Dirty-Maskl.png")
def dirt_piece(e):
    return piece(dirt, (521, 465), size=KEPT[e.name])


@makes("phase2_spaview_Soap-Mask.png")
def soap_piece(e):
    return piece(foam, (521, 465))


@makes("phase2_spaview_Creame-Mask.png")
def cream_piece(e):
    return piece(gel_mask, (521, 475))


@draws("phase2_spaview_3 Pimple.png")
def pimple(pen, e):
    # The pimples lie over the foam: a ring of bare skin round each shows the foam parted there
    # (on bare skin the ring is invisible), then a small raised red bump with a pale tip.
    for r, a in ((13, 90), (11.5, 200), (10, 255)):
        pen.circle(13, 13, r, SKIN + (a,), width=0)
    pen.circle(13, 13, 8, (250, 160, 150), width=0)
    pen.circle(13, 13, 6, (235, 95, 100), outline=(190, 60, 75), width=1.5)
    pen.circle(12, 14, 2.6, (255, 245, 225), width=0)


@draws("phase2_Water_Drop_animation.png")
def drop(pen, e):
    pen.poly([(11, 29), (4, 12), (18, 12)], (130, 200, 255), width=0)
    pen.circle(11, 10, 8, (130, 200, 255), outline=(60, 140, 230), width=2)
    pen.circle(8, 12, 2.5, WHITE, width=0)


# --- the room and the tool panel ---------------------------------------------------------------

@draws("phase2_spaview_i-Pad-Size.png")
def background(pen, e):
    pen.rect(0, 0, 1024, 768, (200, 240, 235), width=0)
    for x in range(0, 1024, 64):
        for y in range(180, 768, 64):
            pen.rect(x + 2, y + 2, x + 62, y + 62, (215, 248, 243), width=0, r=6)
    pen.rect(0, 150, 1024, 190, (170, 220, 215), width=0)
    for x, h in ((70, 300), (950, 260)):  # plants
        pen.rect(x - 40, 190, x + 40, 260, (240, 160, 120), width=4, r=8)
        for a in range(-60, 61, 30):
            r = math.radians(90 + a)
            pen.blob([(x, 260), (x + math.cos(r) * h * 0.3 - 12, 260 + math.sin(r) * h * 0.6),
                      (x + math.cos(r) * h * 0.35, 260 + math.sin(r) * h),
                      (x + math.cos(r) * h * 0.3 + 12, 260 + math.sin(r) * h * 0.6)],
                     (110, 195, 120), width=3)
    for x in (200, 830):  # candles
        pen.rect(x - 16, 190, x + 16, 240, (255, 240, 220), width=3, r=4)
        pen.blob([(x, 250), (x + 8, 262), (x, 284), (x - 8, 262)], (255, 200, 60), width=2)
    for x, y in ((230, 620), (800, 650), (140, 480), (900, 470)):
        pen.flower(x, y, 30, (255, 190, 215), width=2)


@draws("phase2_spaview_Penal.png")
def tool_panel(pen, e):
    pen.rect(-4, -10, 1028, 182, (255, 225, 235), width=4, r=30)
    pen.rect(-4, 160, 1028, 182, (255, 190, 210), width=4, r=12)
    for x in range(40, 1024, 80):
        pen.circle(x, 171, 4, WHITE, width=0)


# --- tools ---------------------------------------------------------------------------------

@draws("phase2_spaview_1-Bottle_Penal.png")
def bottle(pen, e):
    pen.rect(12, 4, 68, 104, (130, 200, 255), width=3, r=14)
    pen.rect(18, 30, 62, 76, WHITE, width=2, r=6)
    pen.text(40, 53, "soap", 11, (90, 150, 230), stroke=None)
    pen.rect(30, 104, 50, 124, WHITE, width=3)
    pen.rect(26, 124, 70, 136, WHITE, width=3, r=4)
    pen.rect(62, 126, 76, 134, WHITE, width=2)
    pen.shine(26, 90, 6, 10)


def soap_bar(pen, foamy):
    pen.rect(8, 8, 92, 56, (255, 160, 200), width=3, r=16)
    pen.rect(16, 34, 84, 50, (255, 200, 225), width=0, r=8)
    if foamy:
        for x, y, r in ((20, 56, 12), (40, 62, 10), (62, 58, 13), (82, 54, 10), (50, 44, 8)):
            pen.circle(x, y, r, (255, 255, 255, 240), outline=(170, 210, 245), width=2)
    else:
        pen.heart(50, 32, 12, WHITE, width=2)


@draws("phase2_spaview_2 Soap_Penal.png")
def soap(pen, e):
    soap_bar(pen, False)


@draws("phase2_spaview_3 Soap_Use.png")
def soap_use(pen, e):
    soap_bar(pen, True)


def towel(pen, w, h, open_):
    c = (120, 190, 255)
    if open_:
        pen.blob([(8, 10), (w * 0.5, 4), (w - 8, 14), (w - 4, h - 14), (w * 0.5, h - 6),
                  (6, h - 10)], c, width=3)
        for y in (0.3, 0.7):
            pen.line([(14, h * y), (w - 12, h * y)], WHITE, 5)
    else:
        pen.rect(6, 6, w - 6, h - 6, c, width=3, r=14)
        pen.rect(6, h * 0.45, w - 6, h - 6, lighter(c, 0.25), width=3, r=14)
        pen.line([(14, h * 0.3), (w - 14, h * 0.3)], WHITE, 4)


@draws("phase2_spaview_Towel_Penal.png")
def towel_item(pen, e):
    towel(pen, pen.w, pen.h, False)


@draws("phase2_spaview_Towel_Use.png")
def towel_use(pen, e):
    towel(pen, pen.w, pen.h, True)


@draws("phase2_spaview_Shower_Penal.png", "phase2_spaview_Shower_Use.png")
def shower(pen, e):
    pen.line([(90, 8), (120, 30), (110, 70), (82, 96)], (150, 160, 180), 8)   # hose
    pen.line([(82, 96), (60, 130)], (200, 205, 220), 16)                       # handle
    pen.ellipse(48, 138, 36, 24, (200, 205, 220), width=3)                     # head
    pen.ellipse(40, 132, 24, 14, (230, 235, 245), width=2)
    for dx, dy in ((-10, 0), (0, 4), (10, 0), (-5, -6), (6, -6)):
        pen.circle(40 + dx, 132 + dy, 2.2, (90, 150, 230), width=0)
    if "Use" in e.name:
        for i in range(6):
            pen.line([(30 + i * 4, 118), (12 + i * 8, 60)], (120, 200, 255, 200), 3)


def jar(pen, w, h, cream):
    pen.rect(8, 6, w - 8, h * 0.62, WHITE, width=3, r=10)
    pen.rect(14, 14, w - 14, h * 0.5, lighter(cream, 0.4), width=0, r=6)
    pen.rect(4, h * 0.6, w - 4, h - 8, cream, width=3, r=8)
    pen.shine(w * 0.3, h * 0.35, 6, 10)


@draws("phase2_spaview_1 Creame_Penal.png")
def cream_jar(pen, e):
    jar(pen, pen.w, pen.h, (140, 210, 120))


def spatula(pen, w, h, tip, used):
    pen.rect(w / 2 - 5, 4, w / 2 + 5, h * 0.62, (250, 200, 120), width=3, r=4)
    pen.rect(w / 2 - w * 0.38, h * 0.6, w / 2 + w * 0.38, h - 6, tip, width=3, r=12)
    if used:
        pen.ellipse(w / 2, h - 14, w * 0.33, 12, (150, 215, 120), width=2)


@draws("phase2_spaview_2 Creame-Applier_Penal.png")
def gel_applier(pen, e):
    spatula(pen, pen.w, pen.h, (255, 255, 255), False)


@draws("phase2_spaview_3 Creame-Appler_Use.png")
def gel_applier_use(pen, e):
    spatula(pen, pen.w, pen.h, (255, 255, 255), True)


@draws("phase2_spaview_Creame-Applier_Penal.png")
def marks_applier(pen, e):
    # cotton swab with cream
    pen.rect(21, 20, 29, 130, (190, 220, 255), width=3, r=3)
    pen.ellipse(25, 136, 14, 12, WHITE, width=3)
    pen.ellipse(25, 14, 14, 12, WHITE, width=3)


@draws("phase2_spaview_Creame-Applier_Use.png")
def marks_applier_use(pen, e):
    pen.rect(26, 20, 34, 136, (190, 220, 255), width=3, r=3)
    pen.ellipse(30, 144, 16, 13, (255, 240, 200), width=3)
    pen.ellipse(30, 14, 16, 13, WHITE, width=3)


@draws("phase2_spaview_1 Steam_penal.png")
def steamer(pen, e):
    pen.rect(30, 6, 120, 30, (180, 180, 200), width=3, r=8)            # foot
    pen.rect(68, 30, 82, 90, (200, 200, 215), width=3)                 # neck
    pen.rect(20, 88, 130, 140, (140, 200, 255), width=4, r=20)         # steamer
    pen.ellipse(75, 140, 40, 14, (200, 230, 255), width=3)
    for x in (55, 75, 95):  # steam
        pen.line([(x, 152), (x - 6, 160), (x + 4, 168), (x - 2, 176)], (255, 255, 255), 5)
    pen.circle(45, 112, 6, (255, 120, 150), width=2)


@draws("phase2_spaview_1 Pimple-Remover_Penal.png", "phase2_spaview_2 Pimple-Remover_Use.png")
def pimple_remover(pen, e):
    w, h = pen.w, pen.h
    pen.rect(w / 2 - 6, 8, w / 2 + 6, h - 30, (190, 195, 215), width=3, r=5)
    pen.rect(w / 2 - 10, h * 0.35, w / 2 + 10, h * 0.55, (255, 150, 190), width=3, r=6)
    pen.circle(w / 2, h - 18, 12, None, outline=(150, 155, 180), width=4)


def cucumber(pen, cx, cy, r):
    pen.circle(cx, cy, r, (90, 170, 80), width=3)
    pen.circle(cx, cy, r * 0.82, (200, 240, 160), width=0)
    for i in range(7):
        a = math.radians(i * 360 / 7)
        pen.ellipse(cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a), r * 0.08,
                    r * 0.12, (240, 250, 220), width=0)


@draws("phase2_spaview_Cuke-Plate_Penal.png")
def cuke_plate(pen, e):
    pen.ellipse(85, 30, 80, 26, WHITE, width=3)
    pen.ellipse(85, 32, 62, 17, (230, 240, 250), width=0)


@draws("phase2_spaview_Cuke-1_Plate.png", "phase2_spaview_Cuke-2_Plate.png",
       "phase2_spaview_Cuke-1_Use.png", "phase2_spaview_Cuke-2_Use.png")
def cuke(pen, e):
    cucumber(pen, pen.w / 2, pen.h / 2, min(pen.w, pen.h) / 2 - 3)


@draws("Cream_Brush.png")
def cream_brush(pen, e):
    pen.circle(18, 18, 16, (255, 255, 255, 255), width=0)
