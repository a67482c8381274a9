"""Water shooting game: a candy stall with three shelves, the water machine, clock, popups.

The eight background pieces are cut from one stall drawn on the design canvas (see STALL):
candies of a row glide behind the front of their own shelf and in front of the shelf behind.
"""

import math
import random

from . import draws
from .common import GOLD, WHITE, close_x, shadow
from .pen import OUTLINE, Pen, darker, lighter

# Background piece n: design centre and size (the game's positions).
PIECES = {1: ((512, 539), (1024, 460)), 2: ((505, 434), (1024, 126)), 3: ((513, 342), (1024, 182)),
          4: ((513, 239), (1024, 190)), 5: ((513, 156), (1024, 100)), 6: ((88, 384), (176, 768)),
          7: ((935, 384), (178, 768)), 8: ((512, 74), (1024, 148))}
SHELF_TOPS = {2: 497, 3: 433, 4: 334}  # the row's candies stand on this edge
SHELF_WOOD = {2: (230, 160, 110), 3: (215, 145, 95), 4: (200, 130, 85)}


def stall_piece(pen, n):
    """Draws background piece n in design coordinates."""
    if n == 1:
        for i, x in enumerate(range(0, 1040, 64)):
            pen.rect(x, 300, x + 64, 770, (255, 120, 160) if i % 2 else (255, 235, 245), width=0)
        for x in range(0, 1060, 80):  # awning scallops
            pen.circle(x, 730, 44, (120, 190, 255), width=3)
        pen.rect(0, 735, 1024, 770, (120, 190, 255), width=0)
        pen.rect(0, 300, 1024, 330, (170, 110, 80), width=0)
    elif n in SHELF_TOPS:
        top, wood = SHELF_TOPS[n], SHELF_WOOD[n]
        cx, (w, h) = PIECES[n][0][0], PIECES[n][1]
        bottom = PIECES[n][0][1] - h / 2
        pen.rect(cx - w / 2 - 2, bottom, cx + w / 2 + 2, top, wood, width=3)
        pen.rect(cx - w / 2 - 2, top - 14, cx + w / 2 + 2, top, lighter(wood, 0.35), width=3)
        for x in range(40, 1024, 120):  # nail heads and a row of little stars
            pen.circle(x, top - 32, 4, darker(wood, 0.6), width=0)
            pen.star(x + 60, top - 32, 9, GOLD, width=2)
        pen.line([(0, bottom + 6), (1024, bottom + 6)], darker(wood, 0.7), 4)
    elif n == 5:
        pen.rect(-2, 106, 1026, 206, (120, 190, 255), width=3)
        pen.rect(-2, 190, 1026, 206, (170, 215, 255), width=3)
        for x in range(32, 1024, 64):
            pen.circle(x, 150, 14, (255, 255, 255), outline=(90, 150, 230), width=2)
            pen.circle(x, 150, 6, (255, 120, 160), width=0)
    elif n in (6, 7):
        (cx, cy), (w, h) = PIECES[n]
        x0, x1 = cx - w / 2, cx + w / 2
        red = (220, 60, 90)
        pen.rect(x0, 0, x1, 768, red, width=0)
        for i in range(5):  # folds
            x = x0 + w * (i + 0.5) / 5
            pen.line([(x, 0), (x, 700)], darker(red, 0.75), 6)
        pen.rect(x0, 690, x1, 768, (250, 200, 70), width=3)
        for x in range(int(x0) + 15, int(x1), 30):
            pen.circle(x, 690, 12, (250, 200, 70), width=2)
        tie_x = x1 - 30 if n == 6 else x0 + 30
        pen.ellipse(tie_x, 380, 22, 14, (250, 200, 70), width=3)
        pen.line([(x1 if n == 6 else x0, 0), (x1 if n == 6 else x0, 768)], OUTLINE, 4)
    elif n == 8:
        pen.rect(-2, 0, 1026, 148, (130, 205, 110), width=0)
        pen.rect(-2, 136, 1026, 148, (100, 175, 90), width=0)
        rnd = random.Random(8)
        for _ in range(40):
            x, y = rnd.uniform(0, 1024), rnd.uniform(10, 125)
            pen.line([(x, y), (x - 5, y + 14)], (90, 160, 80), 3)
            pen.line([(x, y), (x + 5, y + 14)], (90, 160, 80), 3)
        for x in (140, 330, 700, 880):
            pen.flower(x, 60 + (x % 50), 16, (255, 240, 120), width=2)


@draws("Phase1_background%d.png")
def background(pen, e, n):
    (cx, cy), (w, h) = PIECES[n]
    pen.x0, pen.y0 = cx - w / 2, cy - h / 2
    stall_piece(pen, n)


# --- candies -------------------------------------------------------------------------------

def wrapped(pen, cx, cy, fill, stripe=None):
    for s in (-1, 1):
        pen.poly([(cx + s * 22, cy), (cx + s * 44, cy + 20), (cx + s * 38, cy),
                  (cx + s * 44, cy - 20)], lighter(fill, 0.25), width=3)
    pen.ellipse(cx, cy, 28, 22, fill, width=3)
    if stripe:
        for dx in (-12, 0, 12):
            pen.line([(cx + dx - 6, cy - 18), (cx + dx + 6, cy + 18)], stripe, 4)
    pen.shine(cx - 8, cy + 9, 10, 5)


@draws("Phase1_candy%d.png")
def candy(pen, e, n):
    cx, cy = 48, 32
    if n == 1:
        wrapped(pen, cx, cy, (235, 60, 80))
    elif n == 2:  # swirl lollipop with its stick
        pen.rect(cx - 3, 2, cx + 3, 24, (255, 255, 255), width=2)
        pen.circle(cx, 38, 24, (190, 110, 240), width=3)
        pts = [(cx + r * math.cos(a), 38 + r * math.sin(a))
               for r, a in ((i * 0.8, i * 0.35) for i in range(1, 28))]
        pen.line(pts, (255, 255, 255), 3)
        pen.shine(cx - 9, 47, 7, 4)
    elif n == 3:
        wrapped(pen, cx, cy, (90, 160, 250), stripe=(255, 255, 255))
    else:  # star candy
        pen.star(cx, cy, 30, (255, 205, 50), width=3, inner=0.55)
        pen.star(cx, cy, 16, (255, 235, 140), width=0, inner=0.55)
        pen.circle(cx - 7, cy + 2, 2.5, OUTLINE, width=0)
        pen.circle(cx + 7, cy + 2, 2.5, OUTLINE, width=0)
        pen.arc(cx, cy - 3, 5, 4, 200, 340, OUTLINE, 2)


# --- the water machine -----------------------------------------------------------------------

@draws("phase1_01_Machine_Shooting_pipe.png")
def pipe(pen, e):
    pen.rect(26, 0, 54, 84, (150, 160, 190), width=3, r=6)
    pen.rect(30, 4, 38, 80, (200, 210, 235), width=0, r=3)
    pen.rect(18, 84, 62, 106, (90, 150, 230), width=3, r=8)
    pen.rect(30, 100, 50, 109, (60, 110, 200), width=2, r=3)


@draws("Phase1_WaterAnim%d.png")
def spray(pen, e, n):
    rnd = random.Random(100 + n)
    w = 14 + 3 * (n % 3)
    pen.poly([(30 - w / 2, 0), (30 + w / 2, 0), (30 + w * 0.9, 300), (30 - w * 0.9, 300)],
             (120, 200, 255, 220), outline=(60, 140, 230, 255), width=2)
    pen.poly([(30 - w / 5, 0), (30 + w / 5, 0), (30 + w / 3, 300), (30 - w / 3, 300)],
             (220, 245, 255, 230), width=0)
    for _ in range(14):
        y = rnd.uniform(40, 315)
        pen.circle(30 + rnd.uniform(-22, 22), y, rnd.uniform(2.5, 5), (150, 215, 255, 230),
                   outline=(60, 140, 230), width=1)


@draws("phase1_02_Machine_Stand.png")
def stand(pen, e):
    pen.rect(20, 6, 140, 90, (255, 150, 90), width=4, r=22)          # tank
    pen.rect(34, 20, 126, 76, (150, 215, 255), width=3, r=14)       # water window
    pen.rect(34, 20, 126, 46, (90, 170, 250), width=0, r=10)
    for x, y in ((60, 34), (96, 30), (80, 60)):
        pen.circle(x, y, 5, (220, 245, 255), width=0)
    pen.rect(58, 86, 102, 116, (90, 150, 230), width=3, r=8)        # collar over the pipe
    for x in (36, 124):
        pen.circle(x, 8, 10, (80, 80, 100), width=3)                # wheels


@draws("phase1_03_Machine_Shadow.png", "Food_VIEW_2 MIlk Box Shadow.png",
       "Food_VIEW_2 Floar Box Shadow.png", "Food_VIEW_Popcorn-Shadow.png",
       "Food_VIEW_POPCORN_3 Bowl_shadow.png", "Food_VIEW_2_Grinder_Shadow.png",
       "KIDS_EATING_VIEW_2 Jug Shadow.png", "KIDS_EATING_VIEW_Syrup BottleShadow.png",
       "KIDS_EATING_VIEW_Use_Glass_Shadow.png", "KIDS_EATING_VIEW_3 Bowl Shadow.png",
       "KIDS_EATING_VIEW_2 Table Shadow.png")
def soft_shadow(pen, e):
    shadow(pen)


# --- clock and score bar -------------------------------------------------------------------

def alarm_clock(pen, cx, cy, r, body=(250, 110, 130)):
    for s in (-1, 1):
        pen.line([(cx + s * r * 0.55, cy - r * 0.9), (cx + s * r * 0.75, cy - r * 1.2)],
                 OUTLINE, 5)
        pen.pie(cx + s * r * 0.62, cy + r * 0.92, r * 0.32, 0, 180, body, OUTLINE, 3)
    pen.circle(cx, cy, r, body, width=4)
    pen.circle(cx, cy, r * 0.82, WHITE, width=2)
    for i in range(12):
        a = math.radians(i * 30)
        pen.circle(cx + r * 0.68 * math.cos(a), cy + r * 0.68 * math.sin(a), 2, OUTLINE, width=0)


@draws("phase1_01_Timer.png")
def timer(pen, e):
    alarm_clock(pen, 45, 55, 42)


def ring(pen, cx, cy, r0, r1, fill):
    lay = pen.layer()
    lay.circle(cx, cy, r1, fill, width=0)
    hole = pen.layer()
    hole.circle(cx, cy, r0, (0, 0, 0), width=0)
    lay.cut(hole)
    pen.merge(lay)


@draws("phase1_03_Red_Part.png", "phase1_02-Green-Part-.png")
def clock_ring(pen, e):
    fill = (240, 70, 80) if "Red" in e.name else (90, 210, 110)
    ring(pen, 38, 38, 26, 36, fill)


@draws("phase1_04_Clock-hand.png", "Food_VIEW_2 Clock hand.png")
def clock_hand(pen, e):
    w, h = pen.w, pen.h
    ax, ay = (0.45, 0.19) if e.name.startswith("phase1") else (0.5, 0.2)  # the game's anchors
    px, py = w * ax, h * ay
    pen.poly([(px - w * 0.3, py), (px, h - 2), (px + w * 0.3, py)], (60, 60, 80), width=0)
    pen.circle(px, py, w * 0.4, (60, 60, 80), width=0)


@draws("phase1_progressBarBG.png")
def progress_frame(pen, e):
    pen.rect(2, 4, 418, 54, (255, 240, 250), width=3, r=24)
    pen.rect(52, 10, 408, 46, (120, 90, 130), width=2, r=16)
    wrapped_small = Pen(96, 64, ss=3)
    wrapped(wrapped_small, 48, 32, (235, 60, 80))
    pen.paste(wrapped_small.img, 28, 29, scale=0.55)


@draws("phase1_progressBarInside.png")
def progress_fill(pen, e):
    pen.rect(2, 2, 362, 30, (80, 180, 255), width=0, r=14)
    pen.rect(6, 16, 358, 27, (160, 220, 255), width=0, r=6)
    for x in range(20, 360, 36):
        pen.circle(x, 10, 4, (220, 245, 255), width=0)


# --- popups --------------------------------------------------------------------------------

@draws("transprant.png")
def shade(pen, e):
    pen.rect(0, 0, pen.w, pen.h, (20, 10, 30, 150), width=0)


@draws("winPopUp_Popup.png")
def popup_frame(pen, e):
    pen.rect(10, 10, 590, 420, (255, 245, 250), outline=OUTLINE, width=5, r=40)
    pen.rect(26, 26, 574, 404, None, outline=(255, 160, 200), width=4, r=30)
    pen.poly([(160, 400), (440, 400), (470, 450), (130, 450)], (255, 110, 160), width=4)
    for x in (60, 540):
        pen.star(x, 390, 22, GOLD, width=3)


@draws("winPopUp_You-Won-Text.png")
def won_text(pen, e):
    pen.rect(205, 90, 315, 108, (200, 140, 40), width=3)                  # trophy
    pen.rect(240, 108, 280, 130, (250, 200, 60), width=3)
    pen.pie(260, 200, 60, 180, 360, (255, 210, 60), OUTLINE, 3)
    pen.rect(200, 198, 320, 206, (255, 210, 60), width=3)
    pen.arc(198, 182, 18, 18, 60, 300, (250, 190, 50), 6)
    pen.arc(322, 182, 18, 18, -120, 120, (250, 190, 50), 6)
    pen.star(260, 175, 20, WHITE, width=2)
    pen.text(260, 250, "You Won!", 58, (255, 120, 170), stroke=OUTLINE, stroke_width=5)
    pen.text(260, 40, "20 candies!", 34, (90, 170, 255), stroke=OUTLINE, stroke_width=3)
    for x, y in ((60, 150), (460, 150), (100, 60), (420, 60)):
        pen.star(x, y, 24, GOLD, width=3)


@draws("winPopUp_You-Lose-_Text.png")
def lost_text(pen, e):
    alarm_clock(pen, 260, 150, 62)
    pen.line([(260, 150), (260, 195)], OUTLINE, 5)
    pen.line([(260, 150), (290, 150)], OUTLINE, 5)
    pen.text(260, 255, "Time is over!", 52, (250, 150, 60), stroke=OUTLINE, stroke_width=5)
    pen.text(260, 40, "Try again!", 38, (90, 170, 255), stroke=OUTLINE, stroke_width=3)


@draws("winPopUp_Close-Button.png")
def popup_close(pen, e):
    close_x(pen, 40, 40, 34)


@draws("imgHintBackground.png")
def instructions(pen, e):
    pen.rect(8, 8, 692, 492, (255, 248, 235), outline=OUTLINE, width=5, r=40)
    pen.rect(200, 430, 500, 482, (90, 170, 255), width=4, r=24)
    pen.text(350, 456, "How to play", 32, WHITE)
    cards = ((120, "Tap a candy"), (350, "Hit 20"), (580, "Before the clock!"))
    for cx, text in cards:
        pen.rect(cx - 100, 60, cx + 100, 400, (255, 255, 255), width=3, r=24)
        pen.text(cx, 92, text, 24, (240, 90, 140), stroke=None, fit=185)
    c = Pen(96, 64, ss=3)
    wrapped(c, 48, 32, (235, 60, 80))
    pen.paste(c.img, 120, 300, scale=1.3)
    # finger tapping the candy
    pen.rect(140, 150, 176, 250, (255, 218, 190), width=3, r=16)
    pen.rect(150, 226, 168, 248, (255, 240, 240), width=2, r=6)
    for r in (20, 30):
        pen.arc(128, 298, r + 30, r + 22, 200, 250, (90, 170, 255), 4)
    # twenty candies and the bar
    for i in range(20):
        pen.circle(290 + (i % 5) * 30, 330 - (i // 5) * 34, 11,
                   [(235, 60, 80), (190, 110, 240), (90, 160, 250), (255, 205, 50)][i % 4],
                   width=2)
    pen.rect(270, 150, 430, 178, (120, 90, 130), width=3, r=12)
    pen.rect(274, 154, 426, 174, (80, 180, 255), width=0, r=10)
    pen.text(350, 125, "20 x", 26, (90, 170, 255), stroke=None)
    alarm_clock(pen, 580, 250, 70)
    pen.line([(580, 250), (580, 300)], OUTLINE, 5)
    pen.line([(580, 250), (615, 235)], OUTLINE, 5)
