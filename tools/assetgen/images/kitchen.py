"""Kitchen: popcorn in the oven, milk, flour and egg into the bowl, the mixer, the pan."""

import math
import random

from . import draws
from .common import WHITE
from .pen import OUTLINE, darker, lighter
from .water import alarm_clock

WOOD = (225, 170, 120)
POPCORN = (255, 250, 225)


@draws("Food_VIEW_IPad Size.png")
def background(pen, e):
    pen.rect(0, 0, 1024, 768, (255, 245, 210), width=0)
    for x in range(0, 1024, 56):
        for y in range(450, 768, 56):
            pen.rect(x + 2, y + 2, x + 54, y + 54, (255, 250, 228), width=0, r=6)
    pen.rect(690, 560, 1000, 740, WHITE, width=5, r=8)          # window
    pen.rect(704, 574, 986, 726, (170, 220, 255), width=0)
    pen.line([(845, 574), (845, 726)], WHITE, 8)
    pen.rect(270, 606, 640, 628, WOOD, width=4, r=4)            # shelf for milk, flour, egg
    for x in (300, 610):
        pen.poly([(x - 10, 606), (x + 10, 606), (x, 580)], darker(WOOD, 0.85), width=3)
    # counter with the stove
    pen.rect(-4, 300, 1028, 420, (250, 250, 255), width=4)
    for x in range(0, 1024, 128):
        pen.rect(x + 10, 310, x + 118, 410, (235, 240, 250), width=3, r=8)
        pen.circle(x + 64, 395, 5, (200, 200, 215), width=2)
    pen.rect(-4, 420, 1028, 468, (230, 200, 170), width=4)
    pen.rect(440, 420, 640, 468, (120, 120, 135), width=4)       # hob under the pan
    pen.ellipse(511, 462, 66, 11, (70, 70, 80), width=3)
    pen.ellipse(511, 462, 50, 7, (240, 90, 60), width=0)
    # table in front
    pen.rect(-4, 150, 1028, 300, (250, 215, 180), width=4)
    for x in range(-20, 1040, 60):
        pen.line([(x, 150), (x + 40, 300)], (245, 205, 165), 6)
    pen.rect(-4, 0, 1028, 150, (215, 160, 115), width=4)
    pen.rect(-4, 130, 1028, 150, (235, 185, 140), width=0)


@draws("Food_VIEW_1-Milk-Box.png")
def milk(pen, e):
    pen.poly([(8, 80), (35, 104), (62, 80)], (120, 180, 255), width=3)
    pen.rect(8, 6, 62, 82, WHITE, width=3, r=3)
    pen.rect(8, 6, 62, 30, (120, 180, 255), width=0)
    pen.rect(8, 6, 62, 82, None, width=3, r=3)
    for x, y, r in ((20, 64, 6), (48, 70, 5), (44, 52, 4)):
        pen.circle(x, y, r, (40, 40, 50), width=0)
    pen.text(35, 40, "MILK", 14, (60, 120, 220), stroke=WHITE, stroke_width=2)


@draws("Food_VIEW_1 Floar-Box.png")
def flour(pen, e):
    pen.poly([(8, 6), (80, 6), (76, 92), (60, 104), (28, 104), (12, 92)], (245, 225, 190),
             width=3)
    pen.line([(14, 92), (74, 92)], darker((245, 225, 190), 0.8), 3)
    pen.text(44, 40, "FLOUR", 15, (200, 120, 50), stroke=WHITE, stroke_width=2)
    for i in range(4):  # wheat ear
        pen.ellipse(44 + (i % 2) * 8 - 4, 58 + i * 6, 4, 6, (230, 180, 70), width=1)
    pen.line([(44, 52), (44, 80)], (200, 150, 60), 2)


def egg_shape(pen, cx, cy, w, h, fill=(255, 245, 225)):
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 1.0 + 0.12 * math.sin(a)
        pts.append((cx + w / 2 * math.cos(a) * (0.85 if math.sin(a) > 0 else 1.0),
                    cy + h / 2 * math.sin(a) * r))
    pen.poly(pts, fill, width=3)


@draws("Food_VIEW_Egg on SHelf.png")
def egg(pen, e):
    egg_shape(pen, 28, 34, 40, 52)
    pen.shine(21, 44, 5, 8)


@draws("Food_VIEW_EGG_Anim_%d.png")
def egg_crack(pen, e, n):
    if n <= 2:
        egg_shape(pen, 28, 34, 40, 52)
        pts = [(9, 38), (16, 32), (22, 40), (28, 30), (34, 40), (40, 32), (47, 38)]
        pen.line(pts, OUTLINE, 2 + n)
    else:
        gap = 8 if n == 3 else 16
        for s in (-1, 1):
            lay = pen.layer()
            egg_shape(lay, 28 + s * gap, 34, 40, 52)
            half = pen.layer()
            half.rect(28 + s * gap if s > 0 else 0, 0, 56 if s > 0 else 28 + s * gap, 70,
                      (0, 0, 0), width=0)
            lay.keep(half)
            pen.merge(lay)
        if n == 4:
            pen.circle(28, 12, 9, (255, 190, 40), width=2)


@draws("Food_VIEW_Egg Shadoe On shelf.png")
def egg_shadow(pen, e):
    pen.ellipse(30, 12, 24, 7, (40, 20, 40, 80), width=0)


@draws("Food_VIEW_Popcorn-Packet.png")
def popcorn_packet(pen, e):
    pen.poly([(14, 6), (86, 6), (92, 110), (8, 110)], WHITE, width=3)
    for x in (22, 50, 78):
        pen.poly([(x - 8, 6), (x + 8, 6), (x + 9, 110), (x - 9, 110)], (240, 70, 70), width=0)
    pen.poly([(14, 6), (86, 6), (92, 110), (8, 110)], None, width=3)
    pen.rect(22, 40, 78, 72, (255, 220, 80), width=3, r=8)
    pen.text(50, 56, "POP", 17, (240, 70, 70), stroke=WHITE, stroke_width=2)


@draws("Food_VIEW_Popcorn after bak.png")
def popcorn_baked(pen, e):
    pen.blob([(14, 6), (96, 6), (104, 60), (92, 96), (18, 96), (6, 60)], WHITE, width=3)
    for x in (28, 55, 82):
        pen.line([(x, 10), (x, 92)], (240, 70, 70), 12)
    pen.blob([(14, 6), (96, 6), (104, 60), (92, 96), (18, 96), (6, 60)], None, width=3)
    rnd = random.Random(3)
    for _ in range(14):
        kernel(pen, rnd.uniform(22, 88), rnd.uniform(94, 118), rnd.uniform(7, 10))
    pen.rect(30, 38, 80, 64, (255, 220, 80), width=3, r=8)
    pen.text(55, 51, "POP", 15, (240, 70, 70), stroke=WHITE, stroke_width=2)


def kernel(pen, x, y, r):
    for dx, dy in ((-0.5, 0), (0.5, 0), (0, 0.5), (0, -0.3)):
        pen.circle(x + dx * r, y + dy * r, r * 0.6, POPCORN, outline=(220, 190, 120), width=1.5)
    pen.circle(x, y - r * 0.4, r * 0.25, (240, 190, 80), width=0)


def bowl_front(pen, w, rim, colour, band=True):
    """The front half of a bowl: the rim line at height `rim`; what lies behind shows above."""
    rx = w / 2 - 4
    pts = [(w / 2 + rx * math.cos(math.radians(a)), rim + (rim - 3) * math.sin(math.radians(a)))
           for a in range(180, 361, 6)]
    pen.poly(pts, colour, width=3)
    if band:
        inner = [(w / 2 + (rx - 10) * math.cos(math.radians(a)),
                  rim + (rim - 14) * math.sin(math.radians(a))) for a in range(200, 341, 6)]
        pen.line(inner, WHITE, 5)
    pen.ellipse(w / 2, rim, rx, 5, lighter(colour, 0.3), width=3)


@draws("Food_VIEW_1-Bowl-Front.png")
def bowl(pen, e):
    bowl_front(pen, pen.w, 34, (120, 180, 255))


@draws("Food_VIEW_2_Bowl Back.png", "Food_VIEW_POPCORN_2 Bowl Back.png",
       "KIDS_EATING_VIEW_2 Bowl Back.png")
def bowl_back(pen, e):
    inner = (80, 130, 210) if "Food_VIEW_2" in e.name else (200, 60, 60)
    pen.ellipse(pen.w / 2, pen.h / 2, pen.w / 2 - 4, min(pen.h / 2 - 6, 14), darker(inner, 0.8),
                width=3)


@draws("Food_VIEW_POPCORN_1 Bowl Front.png")
def popcorn_bowl(pen, e):
    bowl_front(pen, pen.w, 62, (240, 80, 80), band=False)
    stripes = pen.layer()
    for x in range(20, 140, 24):
        stripes.line([(x, 4), (x + 2, 60)], WHITE, 6)
    inside = pen.layer()
    bowl_front(inside, pen.w, 58, (0, 0, 0), band=False)
    stripes.keep(inside)
    pen.merge(stripes)


@draws("Food_VIEW_1_Grinder.png")
def mixer(pen, e):
    pen.line([(22, 40), (48, 78)], (190, 195, 210), 5)          # stems to the beaters
    pen.line([(34, 36), (56, 76)], (190, 195, 210), 5)
    pen.blob([(40, 70), (70, 60), (96, 110), (92, 170), (60, 184), (40, 150)], (255, 150, 190),
             width=4)
    pen.rect(56, 120, 84, 170, (255, 200, 220), width=3, r=10)  # handle
    pen.circle(74, 92, 8, (120, 200, 255), width=2)


def beaters(pen, spin):
    for dx in (-8, 8):
        if spin:
            pen.ellipse(20 + dx, 18, 12, 16, (220, 225, 240, 160), outline=(170, 175, 195),
                        width=2)
        else:
            pen.ellipse(20 + dx, 18, 7, 15, None, outline=(170, 175, 195), width=3)
            pen.line([(20 + dx, 4), (20 + dx, 32)], (170, 175, 195), 2)
        pen.line([(20 + dx, 30), (20 + dx, 48)], (190, 195, 210), 3)


@draws("Food_VIEW_3_Main_Use.png")
def mixer_beaters(pen, e):
    beaters(pen, False)


@draws("Food_VIEW_4_Animation_mix.png")
def mixer_spin(pen, e):
    beaters(pen, True)


@draws("Food_VIEW_1-Ovan.png")
def oven(pen, e):
    pen.rect(4, 6, 236, 244, (250, 250, 255), width=4, r=16)
    pen.rect(14, 26, 180, 206, (70, 50, 60), width=3, r=8)      # cavity behind the door
    for y in (80, 140):
        pen.line([(20, y), (174, y)], (150, 140, 150), 3)
    pen.rect(184, 26, 230, 236, (235, 235, 245), width=3, r=8)  # control panel
    for y in (200, 150):
        pen.circle(207, y, 12, (200, 200, 215), width=3)
        pen.line([(207, y), (207, y + 9)], OUTLINE, 3)
    pen.rect(10, 210, 180, 238, (235, 235, 245), width=3, r=6)
    pen.text(95, 224, "OVEN", 14, (240, 90, 90), stroke=None)
    for x in (30, 210):
        pen.rect(x - 10, 0, x + 10, 10, (120, 120, 140), width=2)


@draws("Food_VIEW_2-Ovan-Close-Door.png")
def oven_door_closed(pen, e):
    pen.rect(6, 6, 164, 174, (240, 240, 250), width=4, r=10)
    pen.rect(22, 30, 148, 140, (60, 50, 70, 170), width=3, r=8)  # window shows inside
    pen.shine(60, 118, 26, 6, 90)
    pen.rect(40, 150, 130, 164, (190, 190, 210), width=3, r=6)   # handle


@draws("Food_VIEW_3-Ovan-Open-Door.png")
def oven_door_open(pen, e):
    pen.poly([(6, 30), (164, 30), (170, 4), (0, 4)], (240, 240, 250), width=4)
    pen.rect(50, 0, 120, 8, (190, 190, 210), width=3, r=3)


@draws("Food_VIEW_4 Red-Light.png", "Food_VIEW_5 Green-Light.png")
def oven_light(pen, e):
    c = (240, 60, 60) if "Red" in e.name else (80, 220, 90)
    pen.circle(10, 10, 8, c, width=2)
    pen.circle(8, 12, 2.5, WHITE, width=0)


@draws("Food_VIEW_1 Clock.png")
def timer(pen, e):
    alarm_clock(pen, 44, 57, 38, body=(120, 200, 255))


@draws("Food_VIEW_02_Pancake_Plate.png")
def plate(pen, e):
    pen.ellipse(90, 30, 86, 26, WHITE, width=3)
    pen.ellipse(90, 32, 60, 15, (235, 240, 250), width=2)


def pancake(pen, cx, cy, rx, ry, done):
    top = [(250, 235, 190), (245, 220, 160), (240, 195, 110), (230, 170, 80), (210, 140, 60)][done]
    pen.ellipse(cx, cy - ry * 0.35, rx, ry, darker(top, 0.85), width=2.5)
    pen.ellipse(cx, cy, rx, ry, top, width=2.5)
    if done >= 3:
        pen.ellipse(cx, cy, rx * 0.55, ry * 0.5, lighter(top, 0.25), width=0)
    if done == 1:
        for dx, dy in ((-0.4, 0.1), (0.2, -0.2), (0.45, 0.2)):
            pen.circle(cx + dx * rx, cy + dy * ry, ry * 0.15, lighter(top, 0.4), width=1)


@draws("Food_VIEW_01_Pancake_BIG_.png")
def plate_pancake(pen, e):
    pancake(pen, 75, 22, 70, 14, 4)


@draws("Food_VIEW_SMALL_PAN_ANIM_%d.png")
def pan_pancake(pen, e, n):
    pancake(pen, 22, 14, 20, 9, n - 1)


@draws("Food_VIEW_01_fry_pan.png")
def fry_pan(pen, e):
    pen.rect(120, 24, 194, 36, (60, 50, 60), width=3, r=6)       # handle to the right
    pen.ellipse(67, 30, 64, 27, (80, 80, 95), width=3)
    pen.ellipse(67, 31, 54, 21, (120, 120, 135), width=0)


@draws("Food_VIEW_STAVE_01_off_btn.png", "Food_VIEW_STAVE_02_on_btn.png")
def stove_knob(pen, e):
    on = "on_btn" in e.name
    pen.circle(20, 20, 17, (240, 90, 60) if on else (190, 190, 205), width=3)
    a = math.radians(90 - (120 if on else 0))
    pen.line([(20, 20), (20 + 12 * math.cos(a), 20 + 12 * math.sin(a))], WHITE, 5)


@draws("Food_VIEW_Milk STream.png")
def milk_stream(pen, e):
    pen.poly([(22, 88), (28, 88), (16, 4), (8, 4)], WHITE, outline=(200, 210, 230), width=2)


@draws("kidspan_FLORE_1.png", "kidspan_FLORE2.png", "kidspan_FLORE3.png", "kidspan_FLORE4.png")
def flour_pour(pen, e):
    n = int(e.name[-5])
    rnd = random.Random(40 + n)
    for _ in range(10 + 8 * n):
        x = 56 + rnd.uniform(-10, 10) - rnd.uniform(0, 30) * (1 - 0.1 * n)
        y = rnd.uniform(4, 96 - 10 * (4 - n))
        pen.circle(x, y, rnd.uniform(3, 7), (255, 255, 250, 230), outline=(220, 220, 230),
                   width=1)


def liquid(pen, colour, lumps=0):
    pen.ellipse(50, 20, 46, 16, colour, width=3)
    pen.ellipse(44, 23, 26, 6, lighter(colour, 0.4), width=0)
    rnd = random.Random(lumps)
    for _ in range(lumps):
        pen.circle(rnd.uniform(18, 82), rnd.uniform(12, 28), rnd.uniform(3, 5),
                   (255, 250, 240), width=1)


@draws("Food_VIEW_Milk 1.png", "Food_VIEW_Milk 2.png")
def milk_layer(pen, e):
    liquid(pen, (250, 250, 255))


@draws("Food_VIEW_1_Main_Mix_Item.png")
def mix1(pen, e):
    liquid(pen, (250, 240, 210), lumps=9)


@draws("Food_VIEW_2_Step_2-mix.png")
def mix2(pen, e):
    liquid(pen, (250, 225, 160), lumps=4)


@draws("Food_VIEW_2_Step_3_mix.png")
def mix3(pen, e):
    liquid(pen, (245, 210, 130))


@draws("Food_VIEW_Floar In Bowl.png")
def flour_heap(pen, e):
    pen.blob([(6, 6), (40, 4), (74, 6), (56, 20), (40, 27), (24, 20)], (255, 255, 250),
             outline=(220, 220, 230), width=2)


@draws("Food_VIEW_EGG_Anim_Egg Liquid.png")
def egg_liquid(pen, e):
    pen.blob([(30, 78), (44, 60), (40, 20), (30, 6), (20, 20), (16, 60)], (255, 255, 245, 210),
             outline=(230, 230, 220), width=2)
    pen.circle(30, 24, 12, (255, 190, 40), width=2)


@draws("Food_VIEW_egg_in_bowl.png")
def egg_in_bowl(pen, e):
    pen.ellipse(22, 13, 20, 10, (255, 255, 245), outline=(230, 230, 220), width=2)
    pen.circle(22, 14, 7, (255, 190, 40), width=2)


@draws("Food_VIEW_01_Use_mix_Item_flow.png")
def batter_flow(pen, e):
    pen.poly([(8, 88), (16, 88), (15, 4), (9, 4)], (245, 210, 130), outline=(220, 180, 100),
             width=2)


@draws("KIDS_EATTING_POPCORN_flow_ANIM_%d.png")
def popcorn_flow(pen, e, n):
    rnd = random.Random(60 + n)
    for _ in range(3 + 3 * n):
        kernel(pen, rnd.uniform(20, 60), rnd.uniform(10, 110), rnd.uniform(7, 10))


@draws("KIDS_EATTING_POPCORN_BOWL_ANIM_%d.png")
def popcorn_heap(pen, e, n):
    rnd = random.Random(70)
    for i in range(6 * n):
        x = 65 + rnd.uniform(-55, 55) * (0.5 + 0.1 * n)
        y = 10 + rnd.uniform(0, 8 * n)
        kernel(pen, x, y, 8)
