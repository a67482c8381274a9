"""Splash, main screen, language popup and activity selection screen."""

import math
import random

from . import draws
from .common import (GOLD, PINK, WHITE, close_x, cloud, house, round_button, seed)
from .pen import OUTLINE, darker, lighter, mix

# Game language id -> (title file, title text, tagline,
# name in the language, English name). Chinese, Japanese, Korean and Devanagari text is drawn
# with Debian's Noto fonts (see pen.script_font).
LANGS = {
    0: ("Chinese(Simplified).png", "维拉摩尔", "派对时间！", "中文", "Chinese"),
    1: ("French.png", "Vellamoor", "C'est la fête !", "Français", "French"),
    2: ("German.png", "Vellamoor", "Partyzeit!", "Deutsch", "German"),
    3: ("Spanish.png", "Vellamoor", "¡Hora de la fiesta!", "Español", "Spanish"),
    4: ("Russian.png", "Велламур", "Время праздника!", "Русский", "Russian"),
    5: ("Korean.png", "벨라무어", "파티 시간!", "한국어", "Korean"),
    6: ("Japanese.png", "ヴェラムーア", "パーティータイム！", "日本語", "Japanese"),
    7: ("Dutch.png", "Vellamoor", "Feesttijd!", "Nederlands", "Dutch"),
    8: ("Arabic.png", "فيلامور", "وقت الحفلة!", "العربية", "Arabic"),
    9: ("Hindi.png", "वेलामूर", "पार्टी का समय!", "हिन्दी", "Hindi"),
    10: ("mainscreen_title.png", "Vellamoor", "Party Time!", "English", "English"),
}
NO_FONT = set()  # languages whose script no installed font draws
LANG_COLOURS = [(240, 90, 90), (90, 130, 230), (250, 190, 60), (240, 130, 60), (120, 170, 240),
                (90, 200, 170), (240, 110, 160), (250, 150, 60), (90, 180, 110), (250, 160, 90),
                (170, 120, 230)]


# --- splash --------------------------------------------------------------------------------

def sky(pen, top, bottom):
    steps = 48
    for i in range(steps):
        y0 = pen.h * i / steps
        pen.rect(0, y0, pen.w, y0 + pen.h / steps + 1, mix(bottom, top, i / steps), width=0)


def crow(pen, cx, cy, s):
    """The maker's bird: a round friendly crow."""
    pen.ellipse(cx, cy, 1.0 * s, 0.85 * s, (60, 60, 90), width=4)            # body
    pen.poly([(cx - 0.2 * s, cy), (cx - 1.15 * s, cy - 0.25 * s), (cx - 0.6 * s, cy + 0.35 * s)],
             (80, 80, 120), width=4)                                          # wing
    pen.circle(cx + 0.35 * s, cy + 0.3 * s, 0.22 * s, WHITE, width=3)        # eye
    pen.circle(cx + 0.4 * s, cy + 0.3 * s, 0.1 * s, (20, 20, 30), width=0)
    pen.circle(cx + 0.43 * s, cy + 0.35 * s, 0.035 * s, WHITE, width=0)
    pen.poly([(cx + 0.75 * s, cy + 0.1 * s), (cx + 1.35 * s, cy - 0.05 * s),
              (cx + 0.75 * s, cy - 0.2 * s)], (255, 180, 40), width=4)        # beak
    pen.ellipse(cx + 0.55 * s, cy - 0.2 * s, 0.15 * s, 0.08 * s, (255, 150, 170), width=0)
    for dx in (-0.25, 0.15):
        pen.line([(cx + dx * s, cy - 0.8 * s), (cx + dx * s, cy - 1.05 * s)], (255, 180, 40), 6)


@draws("splash_corvala.png")
def splash(pen, e):
    sky(pen, (120, 190, 255), (255, 220, 240))
    rnd = random.Random(seed(e.name))
    for _ in range(40):
        pen.star(rnd.uniform(0, 1024), rnd.uniform(0, 768), rnd.uniform(5, 12),
                 (255, 255, 255, 200), width=0)
    pen.circle(512, 440, 190, (255, 255, 255), outline=(60, 60, 90), width=8)
    pen.circle(512, 440, 170, (255, 236, 180), width=0)
    crow(pen, 495, 440, 110)
    pen.text(512, 185, "CORVALA", 96, (60, 60, 110), stroke=WHITE, stroke_width=8)
    pen.text(512, 105, "games for little ones", 34, (120, 80, 150), stroke=WHITE,
             stroke_width=4)


# --- main screen ---------------------------------------------------------------------------

def bunting(pen, y, colours, x0=0, x1=1024, n=14, sag=30, size=34):
    pts = [(x0 + (x1 - x0) * i / n, y - sag * math.sin(math.pi * i / n)) for i in range(n + 1)]
    pen.line(pts, (120, 80, 80), 3)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        mx, my = (ax + bx) / 2, (ay + by) / 2
        pen.poly([(ax + 4, ay), (bx - 4, by), (mx, my - size)], colours[i % len(colours)],
                 width=2)


@draws("mainscreen_I Pad Size.png")
def main_background(pen, e):
    pen.rect(0, 0, 1024, 768, (255, 214, 232), width=0)
    rnd = random.Random(seed(e.name))
    for y in range(140, 768, 60):
        for x in range((y // 60) % 2 * 30, 1024, 60):
            pen.circle(x, y, 7, (255, 236, 244), width=0)
    # window with sky
    pen.rect(70, 330, 330, 640, (255, 255, 255), width=5, r=10)
    pen.rect(86, 346, 314, 624, (160, 215, 255), width=0)
    cloud(pen, 170, 560, 70)
    cloud(pen, 260, 430, 50)
    pen.line([(200, 346), (200, 624)], (255, 255, 255), 8)
    pen.line([(86, 485), (314, 485)], (255, 255, 255), 8)
    for side in (0, 1):  # curtains
        x = 60 if side == 0 else 290
        pen.poly([(x, 650), (x + 50, 650), (x + 30 + side * 10, 330), (x - 5 + side * 20, 310)],
                 (250, 130, 170), width=3)
    # shelf with toys on the right
    pen.rect(700, 520, 980, 540, (200, 140, 90), width=3)
    pen.circle(740, 565, 24, (255, 200, 80))
    pen.rect(790, 541, 850, 600, (120, 190, 255), width=3, r=6)
    pen.heart(920, 575, 30, (255, 110, 150))
    # floor and rug
    pen.rect(0, 0, 1024, 140, (225, 170, 120), width=0)
    for x in range(0, 1024, 90):
        pen.line([(x, 0), (x + 30, 140)], (205, 150, 100), 3)
    pen.line([(0, 140), (1024, 140)], (170, 110, 80), 5)
    pen.ellipse(520, 80, 330, 55, (190, 150, 240), width=4)
    pen.ellipse(520, 80, 280, 40, (220, 190, 255), width=0)
    # table for the radio
    pen.rect(640, 170, 820, 190, (230, 160, 110), width=3, r=4)
    pen.rect(655, 60, 675, 172, (210, 140, 95), width=3)
    pen.rect(785, 60, 805, 172, (210, 140, 95), width=3)
    bunting(pen, 760, [(255, 110, 150), (255, 210, 80), (120, 200, 255), (150, 220, 120)])
    for _ in range(12):
        pen.star(rnd.uniform(400, 650), rnd.uniform(620, 740), rnd.uniform(5, 9),
                 (255, 255, 255), width=0)


def title_text(pen, cx, cy, text, size, fill_top, fill_bottom, fit):
    """Bubbly title letters: a dark shadow, a white rim and a two-colour fill."""
    pen.text(cx + 4, cy - 6, text, size, (90, 40, 90), stroke=(90, 40, 90), stroke_width=12,
             fit=fit)
    pen.text(cx, cy, text, size, fill_bottom, stroke=WHITE, stroke_width=9, fit=fit)
    top = pen.layer()
    top.text(cx, cy, text, size, fill_top, stroke=None, fit=fit)
    band = pen.layer()
    band.rect(pen.x0, cy - size * 0.05, pen.x0 + pen.w, pen.y0 + pen.h, (255, 255, 255), width=0)
    top.keep(band)
    pen.merge(top)


@draws(*[v[0] for v in LANGS.values()])
def title(pen, e):
    lang = int(e.attrs["lang"])
    _, text, tagline, _, english = LANGS[lang]
    w, h = pen.w, pen.h
    title_text(pen, w / 2, 140, text, 118, (255, 150, 200), (230, 60, 140), w - 40)
    if lang in NO_FONT:
        tagline = english
    pen.rect(w / 2 - 190, 14, w / 2 + 190, 62, (140, 90, 220), width=3, r=22)
    pen.text(w / 2, 38, tagline, 30, WHITE, fit=360)
    for x, y, r in ((40, 190, 16), (585, 200, 14), (70, 60, 10), (560, 70, 11)):
        pen.star(x, y, r, GOLD, width=2)


@draws("mainscreen_play.png")
def play_button(pen, e):
    cx, cy, r = round_button(pen, (90, 200, 110))
    pen.poly([(cx - r * 0.3, cy - r * 0.45), (cx - r * 0.3, cy + r * 0.45),
              (cx + r * 0.5, cy)], WHITE, width=4)


@draws("mainscreen_radio.png")
def radio(pen, e):
    pen.line([(110, 100), (150, 136)], (90, 90, 110), 4)
    pen.circle(150, 136, 4, (240, 80, 90), width=2)
    pen.rect(10, 8, 160, 104, (250, 120, 150), width=4, r=18)
    pen.rect(22, 20, 148, 92, (255, 170, 190), width=0, r=12)
    pen.circle(55, 56, 30, (90, 70, 100), width=3)
    for r in (22, 14, 6):
        pen.circle(55, 56, r, None, outline=(150, 130, 160), width=2)
    pen.rect(98, 64, 148, 88, (255, 250, 220), width=3, r=4)
    pen.line([(110, 66), (110, 86)], (240, 80, 90), 2)
    pen.circle(108, 38, 9, (255, 210, 80), width=2)
    pen.circle(136, 38, 9, (120, 200, 255), width=2)
    pen.text(85, 126, "♪", 26, (140, 90, 220), stroke=WHITE, stroke_width=3)


def globe(pen, cx, cy, r):
    pen.circle(cx, cy, r, (110, 190, 255), width=3)
    pen.blob([(cx - r * 0.6, cy + r * 0.3), (cx - r * 0.1, cy + r * 0.6), (cx, cy + r * 0.1),
              (cx - r * 0.4, cy - r * 0.3)], (120, 210, 120), width=2)
    pen.blob([(cx + r * 0.3, cy - r * 0.1), (cx + r * 0.7, cy + r * 0.1),
              (cx + r * 0.5, cy - r * 0.6), (cx + r * 0.2, cy - r * 0.5)], (120, 210, 120),
             width=2)
    pen.ellipse(cx, cy, r * 0.45, r, None, outline=(255, 255, 255, 150), width=2)
    pen.line([(cx - r, cy), (cx + r, cy)], (255, 255, 255, 150), 2)


@draws("mainscreen_multi.png")
def language_button(pen, e):
    cx, cy, r = round_button(pen, (255, 190, 70))
    globe(pen, cx, cy + 4, r * 0.55)
    pen.text(cx, cy - r * 0.62, "ABC", 13, WHITE)


@draws("back_btn.png")
def home_button(pen, e):
    cx, cy, r = round_button(pen, (255, 140, 70))
    house(pen, cx, cy - 4, r * 0.55)


# --- language popup ------------------------------------------------------------------------

@draws("Popup_Transperent.png")
def popup_shade(pen, e):
    pen.rect(0, 0, pen.w, pen.h, (30, 10, 40, 150), width=0)


@draws("PopUp_Box.png")
def popup_box(pen, e):
    # The game turns this sprite 90 degrees clockwise; draw it landscape, then turn it back.
    from .pen import Pen
    land = Pen(740, 650, ss=2)
    land.rect(6, 6, 734, 644, (255, 240, 250), outline=OUTLINE, width=5, r=40)
    land.rect(22, 22, 718, 628, None, outline=(255, 160, 200), width=4, r=30)
    land.rect(200, 598, 540, 642, (255, 120, 170), width=4, r=22)   # above the top row
    globe(land, 236, 620, 16)
    land.text(385, 620, "Language", 28, WHITE)
    pen.img = land.img.rotate(90, expand=True)


@draws("PopUp_Close.png")
def popup_close(pen, e):
    close_x(pen, 40, 40, 34)


@draws("Language_%d.png")
def language_item(pen, e, n):
    _, _, _, native, english = LANGS[n]
    c = LANG_COLOURS[n]
    pen.rect(6, 8, 234, 194, darker(c, 0.6), width=0, r=30)
    pen.rect(6, 12, 234, 196, c, width=4, r=30)
    pen.rect(20, 60, 220, 182, (255, 255, 255), width=3, r=22)
    pen.shine(120, 176, 80, 6, 150)
    if n in NO_FONT:
        pen.text(120, 121, english, 42, c, stroke=darker(c, 0.5), stroke_width=2, fit=185)
    else:
        pen.text(120, 121, native, 44, c, stroke=darker(c, 0.5), stroke_width=2, fit=185)
    pen.text(120, 35, english, 26, WHITE, fit=200)


# --- activity selection ----------------------------------------------------------------------

def tree(pen, cx, by, s, leaf):
    pen.rect(cx - s * 0.12, by, cx + s * 0.12, by + s * 0.9, (160, 110, 70), width=3)
    for dx, dy, r in ((-0.35, 1.0, 0.45), (0.35, 1.0, 0.45), (0, 1.35, 0.55)):
        pen.circle(cx + dx * s, by + dy * s, r * s, leaf, width=3)


@draws("levelscreen_ipad_bg.png")
def level_background(pen, e):
    sky(pen, (110, 190, 255), (210, 240, 255))
    pen.circle(900, 650, 60, (255, 230, 90), outline=(255, 190, 60), width=6)
    pen.ellipse(250, -60, 520, 300, (130, 210, 110), width=4)
    pen.ellipse(850, -80, 500, 320, (110, 195, 100), width=4)
    tree(pen, 90, 200, 150, (90, 180, 90))
    tree(pen, 950, 220, 130, (100, 190, 100))
    rnd = random.Random(seed(e.name))
    for _ in range(60):
        x, y = rnd.uniform(0, 1024), rnd.uniform(10, 200)
        pen.flower(x, y, rnd.uniform(8, 13), rnd.choice([(255, 120, 160), (255, 220, 90),
                                                          (200, 150, 255), WHITE]), width=1)


@draws("levelscreen_bg1.png")
def level_frame(pen, e):
    # A frame around the screen with bunting on top; the middle stays clear.
    pen.rect(6, 6, 1018, 762, None, outline=(255, 140, 190), width=12, r=30)
    pen.rect(18, 18, 1006, 750, None, outline=(255, 255, 255), width=4, r=24)
    bunting(pen, 745, [(255, 110, 150), (255, 210, 80), (120, 200, 255), (150, 220, 120),
                       (200, 150, 255)], x0=240, x1=1000, n=12, sag=22, size=30)
    for x, y in ((30, 30), (994, 30), (30, 738), (994, 738)):
        pen.flower(x, y, 26, (255, 120, 170))


ACTIVITIES = {1: ("Water Game", (90, 170, 255)), 2: ("Spa", (120, 210, 180)),
              3: ("Makeup", (255, 120, 170)), 4: ("Dress Up", (190, 130, 240)),
              5: ("Nail Art", (255, 150, 90)), 6: ("Cooking", (250, 190, 60))}


def draw_activity(pen, n, cx, cy):
    if n == 1:  # water pipe shooting at a candy
        pen.rect(cx - 60, cy - 50, cx - 10, cy - 30, (150, 150, 170), width=3, r=6)
        pen.line([(cx - 35, cy - 30), (cx - 10, cy + 20)], (120, 120, 150), 14)
        for i in range(5):
            pen.circle(cx - 5 + i * 9, cy + 26 + i * 4, 5 - i * 0.5, (120, 200, 255), width=1)
        pen.ellipse(cx + 45, cy + 40, 22, 16, (240, 80, 110), width=3)
        pen.poly([(cx + 23, cy + 40), (cx + 8, cy + 52), (cx + 8, cy + 28)], (240, 80, 110),
                 width=3)
        pen.poly([(cx + 67, cy + 40), (cx + 82, cy + 52), (cx + 82, cy + 28)], (240, 80, 110),
                 width=3)
    elif n == 2:  # face with cucumber slices and towel
        pen.circle(cx, cy, 52, (255, 218, 190), width=3)
        pen.ellipse(cx, cy + 44, 56, 22, (255, 255, 255), width=3)
        for dx in (-20, 20):
            pen.circle(cx + dx, cy + 5, 15, (140, 210, 110), width=3)
            pen.circle(cx + dx, cy + 5, 10, (200, 240, 170), width=0)
        pen.arc(cx, cy - 18, 16, 10, 200, 340, OUTLINE, 3)
    elif n == 3:  # lipstick and mirror
        pen.ellipse(cx - 25, cy + 10, 38, 48, (255, 240, 250), width=4)
        pen.ellipse(cx - 25, cy + 10, 28, 38, (190, 230, 255), width=0)
        pen.rect(cx + 22, cy - 55, cx + 52, cy - 5, (250, 200, 70), width=3, r=3)
        pen.poly([(cx + 26, cy - 5), (cx + 48, cy - 5), (cx + 48, cy + 35), (cx + 26, cy + 20)],
                 (230, 40, 90), width=3)
    elif n == 4:  # dress on a hanger
        pen.arc(cx, cy + 48, 12, 12, -30, 200, (120, 120, 140), 4)
        pen.poly([(cx - 40, cy + 30), (cx + 40, cy + 30), (cx, cy + 46)], None, (120, 120, 140),
                 4)
        pen.poly([(cx - 18, cy + 30), (cx + 18, cy + 30), (cx + 14, cy), (cx + 48, cy - 60),
                  (cx - 48, cy - 60), (cx - 14, cy)], (200, 120, 240), width=3)
        pen.line([(cx - 14, cy), (cx + 14, cy)], (255, 220, 90), 5)
    elif n == 5:  # nail polish bottle and a painted nail
        pen.rect(cx - 45, cy - 55, cx + 5, cy + 5, (255, 110, 150), width=3, r=10)
        pen.rect(cx - 32, cy + 5, cx - 8, cy + 45, (70, 60, 80), width=3, r=4)
        pen.shine(cx - 30, cy - 15, 8, 20)
        pen.rect(cx + 18, cy - 55, cx + 56, cy + 25, (255, 218, 190), width=3, r=18)
        pen.rect(cx + 24, cy - 5, cx + 50, cy + 30, (255, 110, 150), width=3, r=12)
    else:  # pancakes and popcorn
        pen.ellipse(cx - 10, cy - 45, 55, 14, (255, 255, 255), width=3)
        for i in range(3):
            pen.ellipse(cx - 10, cy - 32 + i * 14, 44, 12, (230, 170, 90), width=3)
        pen.ellipse(cx - 10, cy + 10, 30, 7, (150, 80, 30), width=0)
        pen.rect(cx + 30, cy - 20, cx + 66, cy + 30, (240, 70, 70), width=3)
        for i in range(4):
            pen.circle(cx + 36 + (i % 2) * 18, cy + 36 + (i // 2) * 10, 9, (255, 250, 220),
                       width=2)


@draws("levelscreen_level%d.png")
def level_button(pen, e, n):
    name, c = ACTIVITIES[n]
    pen.rect(6, 4, 184, 210, darker(c, 0.6), width=0, r=28)
    pen.rect(6, 10, 184, 216, c, width=4, r=28)
    pen.rect(18, 56, 172, 204, (255, 255, 255), width=3, r=20)
    draw_activity(pen, n, 95, 130)
    pen.text(95, 33, name, 26, WHITE, fit=164)


@draws("level_flower%d.png")
def level_flower(pen, e, n):
    petal = [(255, 120, 170), (255, 210, 70), (190, 140, 255), (255, 150, 90)][n - 1]
    # the game turns it about (0.6, 0.3) of its size: the stem's foot sits there
    pen.line([(72, 0), (72, 60), (66, 120), (60, 150)], (80, 170, 80), 7)
    pen.blob([(72, 70), (100, 95), (112, 80), (95, 65)], (110, 200, 100), width=2)
    pen.blob([(68, 100), (35, 118), (25, 104), (45, 92)], (110, 200, 100), width=2)
    pen.flower(60, 152, 44, petal, petals=6)
    pen.circle(52, 160, 4, OUTLINE, width=0)
    pen.circle(68, 160, 4, OUTLINE, width=0)
    pen.arc(60, 150, 8, 6, 200, 340, OUTLINE, 2)


@draws("levelcloud1.png", "levelcloud2.png")
def level_cloud(pen, e):
    cloud(pen, 108, 50, 100)
